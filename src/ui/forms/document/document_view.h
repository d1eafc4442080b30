#pragma once

#include "ui/kit/scroll_view.h"

class QVBoxLayout;

namespace kivra {

class Label;

/// A document to read before agreeing: HTML shown as text that loads nothing, or a PDF drawn page by page off the GUI
/// thread. It tells once when the customer has seen its end, by wheel, keys, scroll bar or because it fits.
class DocumentView : public ContentScrollView {
    Q_OBJECT

public:
    explicit DocumentView(QWidget *parent = nullptr);

    void showHtml(const QString &html);
    /// The PDF as base64, as the bank sends it; characters outside base64 are skipped.
    void showPdf(const QString &base64);

    bool hasReachedTheEnd() const { return m_hasReachedTheEnd; }
    int pageCount() const { return m_pageCount; }

signals:
    void readToTheEnd();

private:
    void clear();
    void noteScroll();
    void renderPdf();
    void resizeEvent(QResizeEvent *event) override;

    QVBoxLayout *m_pages;
    bool m_hasReachedTheEnd = false;
    bool m_isLoaded = false;
    int m_pageCount = 0;
    QByteArray m_pdf;     ///< The PDF shown, drawn again for a screen of another width.
    int m_pdfWidth = 0;   ///< The width that its pages were drawn at.
    int m_rendering = 0;  ///< Counts the drawings begun, so that only the latest is shown.
};

}  // namespace kivra
