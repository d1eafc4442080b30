#pragma once

#include <QHash>
#include <QImage>
#include <QMap>
#include <QWidget>

namespace kivra {

/// The pages of a PDF, one below the other at a given width. Their heights are known from the start, so the
/// document scrolls to its true end; a page is drawn, off the GUI thread and at the pixels it covers, only when it
/// comes into view, and only the pages in view and one on either side are kept. A document of thousands of pages
/// costs no more than the few that show: drawn all at once, 2,000 empty pages took gigabytes.
class PdfPages final : public QWidget {
    Q_OBJECT

public:
    /// The page sizes in points, as the document gives them; `document` is the PDF itself.
    PdfPages(QByteArray document, QList<QSizeF> pageSizes, QWidget *parent = nullptr);

    /// Lays the pages out at this width, in points; what was drawn at another is drawn again.
    void setPageWidth(int width);

    qsizetype pageCount() const { return m_pageSizes.size(); }

    /// The pages drawn and held, by their index, whatever width they were drawn for.
    QList<int> heldPages() const { return m_drawn.keys(); }

    /// Whether the page has been drawn for the present width.
    bool isDrawn(int page) const;

    /// The gap between two pages.
    static constexpr int spacing = 12;

    /// The most pixels that one page is drawn with: a page of a phone's width at three pixels a point, more than four
    /// times as tall as it is wide. A taller page is drawn more coarsely, so that no page costs more than 16 MB.
    static constexpr double mostPixelsDrawn = 4.0 * 1024 * 1024;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRect pageRect(int page) const;
    QList<int> pagesIn(const QRect &area) const;
    void drawWanted();

    const QByteArray m_document;
    const QList<QSizeF> m_pageSizes;  ///< In points, each of a page that has an area.
    QList<int> m_tops;                ///< Each page's top, in points, at the present width.
    int m_width = 0;
    QMap<int, QImage> m_drawn;
    QHash<int, int> m_drawnFor;  ///< The width that each page held was drawn for.
    QList<int> m_wanted;         ///< The pages that were in view at the last painting.
    int m_drawing = 0;           ///< Counts the drawings begun, so that one for another width is not shown.
    bool m_isDrawing = false;
    bool m_isQueued = false;
};

/// The size in points of each page of the PDF that has an area, or nothing when it cannot be read. Pure work.
std::optional<QList<QSizeF>> pdfPageSizes(const QByteArray &document);

}  // namespace kivra
