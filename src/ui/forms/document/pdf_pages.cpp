#include "ui/forms/document/pdf_pages.h"

#include "base/background.h"
#include "platform/scheduler.h"
#include "ui/kit/palette.h"

#include <QBuffer>
#include <QPaintEvent>
#include <QPainter>
#include <QPdfDocument>

#include <cmath>

namespace kivra {

namespace {

/// Opens the PDF for the calling thread alone.
class OpenDocument {
public:
    explicit OpenDocument(const QByteArray &bytes)
    {
        m_buffer.setData(bytes);
        m_buffer.open(QIODevice::ReadOnly);
        m_document.load(&m_buffer);
    }

    bool isReady() const { return m_document.status() == QPdfDocument::Status::Ready; }

    /// The indices of the pages that have an area: those that are shown.
    QList<int> shownPages() const
    {
        QList<int> pages;
        for (int page = 0; page < m_document.pageCount(); ++page) {
            if (!m_document.pagePointSize(page).isEmpty())
                pages << page;
        }
        return pages;
    }

    QPdfDocument &document() { return m_document; }

private:
    QBuffer m_buffer;
    QPdfDocument m_document;
};

/// Draws the shown pages of those indices at those pixel sizes.
QMap<int, QImage> drawPages(const QByteArray &bytes, const QMap<int, QSize> &sizes, qreal pixelRatio)
{
    OpenDocument open(bytes);
    QMap<int, QImage> drawn;
    const QList<int> pages = open.shownPages();
    for (const auto &[page, size] : sizes.asKeyValueRange()) {
        QImage image = open.isReady() && page < pages.size() ? open.document().render(pages[page], size) : QImage();
        image.setDevicePixelRatio(pixelRatio);
        drawn.insert(page, image);  // A page that cannot be drawn stays blank, and is not asked for again.
    }
    return drawn;
}

}  // namespace

std::optional<QList<QSizeF>> pdfPageSizes(const QByteArray &document)
{
    OpenDocument open(document);
    if (!open.isReady())
        return std::nullopt;
    QList<QSizeF> sizes;
    for (int page : open.shownPages())
        sizes << open.document().pagePointSize(page);
    return sizes;
}

PdfPages::PdfPages(QByteArray document, QList<QSizeF> pageSizes, QWidget *parent)
    : QWidget(parent), m_document(std::move(document)), m_pageSizes(std::move(pageSizes))
{
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void PdfPages::setPageWidth(int width)
{
    if (width == m_width)
        return;
    m_width = width;
    ++m_drawing;  // What was drawn for the old width shows, stretched, until the page is drawn again.
    m_tops.clear();
    int top = 0;
    for (const QSizeF &size : m_pageSizes) {
        m_tops << top;
        top += qRound(width * size.height() / size.width()) + spacing;
    }
    setFixedSize(width, m_pageSizes.isEmpty() ? 0 : top - spacing);
    update();
}

QRect PdfPages::pageRect(int page) const
{
    const int bottom = page + 1 < m_tops.size() ? m_tops[page + 1] - spacing : height();
    return QRect(0, m_tops[page], m_width, bottom - m_tops[page]);
}

QList<int> PdfPages::pagesIn(const QRect &area) const
{
    // The first page whose bottom is below the area's top, then on while pages begin above its bottom.
    const auto after = std::upper_bound(m_tops.begin(), m_tops.end(), area.top());
    int page = std::max(0, int(after - m_tops.begin()) - 1);
    QList<int> pages;
    for (; page < m_tops.size() && m_tops[page] <= area.bottom(); ++page)
        pages << page;
    return pages;
}

void PdfPages::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QList<int> inView = pagesIn(event->rect());
    bool isMissing = false;
    for (int page : inView) {
        const QRect frame = pageRect(page);
        painter.fillRect(frame, palette::white);
        if (const auto drawn = m_drawn.constFind(page); drawn != m_drawn.cend())
            painter.drawImage(frame, *drawn);
        isMissing = isMissing || !isDrawn(page);
        painter.setPen(palette::Contents::disable);
        painter.drawRect(frame.adjusted(0, 0, -1, -1));
    }
    if (!isMissing)
        return;
    m_wanted = inView;
    if (!m_isDrawing && !std::exchange(m_isQueued, true)) {
        defer(this, [this] {  // Not inside a painting.
            m_isQueued = false;
            drawWanted();
        });
    }
}

bool PdfPages::isDrawn(int page) const
{
    const auto drawn = m_drawn.constFind(page);
    return drawn != m_drawn.cend() && m_drawnFor.value(page) == m_width;
}

/// Draws the pages last in view, with one on either side, and lets go of the others.
void PdfPages::drawWanted()
{
    if (m_isDrawing || m_wanted.isEmpty())
        return;
    const int first = std::max(0, m_wanted.first() - 1);
    const int last = std::min(int(m_pageSizes.size()) - 1, m_wanted.last() + 1);
    for (auto page = m_drawn.begin(); page != m_drawn.end();) {
        page = page.key() < first || page.key() > last ? m_drawn.erase(page) : std::next(page);
    }
    m_drawnFor.removeIf([&](const auto &page) { return !m_drawn.contains(page.key()); });
    const qreal pixelRatio = devicePixelRatioF();
    QMap<int, QSize> sizes;
    for (int page = first; page <= last; ++page) {
        if (isDrawn(page))
            continue;
        const QSizeF pixels = QSizeF(pageRect(page).size()) * pixelRatio;
        const double area = pixels.width() * pixels.height();
        // A page far taller than it is wide is drawn more coarsely rather than at any cost.
        const double scale = area > mostPixelsDrawn ? std::sqrt(mostPixelsDrawn / area) : 1.0;
        sizes.insert(page, (pixels * scale).toSize().expandedTo({1, 1}));
    }
    if (sizes.isEmpty())
        return;
    m_isDrawing = true;
    const int drawing = m_drawing;
    runInBackground(
        this, [bytes = m_document, sizes, pixelRatio] { return drawPages(bytes, sizes, pixelRatio); },
        [this, drawing](const QMap<int, QImage> &drawn) {
            m_isDrawing = false;
            if (drawing == m_drawing) {
                m_drawn.insert(drawn);
                for (const int page : drawn.keys())
                    m_drawnFor.insert(page, m_width);
            }
            update();  // Paints what came, and asks for what is in view now.
        });
}

}  // namespace kivra
