#pragma once

#include "ui/kit/scroll_view.h"

class QVBoxLayout;

namespace kivra {

class Label;
class PdfPages;

/// A document to read before agreeing: HTML shown as text that loads nothing, or a PDF whose pages are drawn off the
/// GUI thread as they come into view. It tells once when the customer has seen its end, by wheel, keys, scroll bar or
/// because it fits.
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
    void showPages(const QByteArray &pdf, const QList<QSizeF> &pageSizes);
    void resizeEvent(QResizeEvent *event) override;

    QVBoxLayout *m_pages;
    bool m_hasReachedTheEnd = false;
    bool m_isLoaded = false;
    int m_pageCount = 0;
    PdfPages *m_pdfPages = nullptr;  ///< Laid out again for a screen of another width.
    int m_reading = 0;               ///< Counts the documents begun, so that only the latest is shown.
};

}  // namespace kivra
