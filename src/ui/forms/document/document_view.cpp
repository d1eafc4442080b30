#include "ui/forms/document/document_view.h"

#include "base/background.h"
#include "platform/scheduler.h"
#include "ui/forms/choice_lists/choice_row.h"
#include "ui/kit/image_view.h"
#include "ui/kit/label.h"
#include "ui/kit/screen.h"
#include "ui/kit/text_attributes.h"

#include <QBoxLayout>
#include <QBuffer>
#include <QPdfDocument>

namespace kivra {

namespace {
constexpr double pixelsPerPoint = 3;  // Sharp at any scale of a phone's screen.

QList<QImage> renderPages(const QByteArray &bytes, int widthPoints)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument document;
    document.load(&buffer);
    QList<QImage> pages;
    if (document.status() != QPdfDocument::Status::Ready)
        return pages;
    for (int page = 0; page < document.pageCount(); ++page) {
        const QSizeF points = document.pagePointSize(page);
        if (points.isEmpty())
            continue;
        const int width = qRound(widthPoints * pixelsPerPoint);
        const int height = qRound(width * points.height() / points.width());
        QImage image = document.render(page, QSize(width, height));
        image.setDevicePixelRatio(pixelsPerPoint);
        pages << image;
    }
    return pages;
}
}  // namespace

DocumentView::DocumentView(QWidget *parent)
    : ContentScrollView(Qt::Vertical, parent), m_pages(new QVBoxLayout(content()))
{
    m_pages->setContentsMargins(24, 24, 24, 24);
    m_pages->setSpacing(12);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName("文件內容");
    connect(this, &ScrollView::scrolled, this, &DocumentView::noteScroll);
}

void DocumentView::clear()
{
    clearRows(m_pages);
    m_isLoaded = false;
    m_pageCount = 0;
}

void DocumentView::showHtml(const QString &html)
{
    clear();
    auto *text = new Label;
    text->setLines(0);
    text->setAttributedText(html2AttributedString({html, fonts::bodyL(), palette::Text::primary, Qt::AlignLeft, 0}));
    m_pages->addWidget(text);
    m_pages->addStretch();
    m_isLoaded = true;
    defer(this, [this] { noteScroll(); });
}

void DocumentView::showPdf(const QString &base64)
{
    clear();
    m_pdf = QByteArray::fromBase64(base64.toLatin1());
    renderPdf();
}

void DocumentView::resizeEvent(QResizeEvent *event)
{
    ContentScrollView::resizeEvent(event);
    // The pages are drawn for the screen's width, which follows the window.
    if (!m_pdf.isEmpty() && m_pdfWidth != screen::width() - 48)
        renderPdf();
}

void DocumentView::renderPdf()
{
    m_pdfWidth = screen::width() - 48;
    const int rendering = ++m_rendering;
    runInBackground(
        this, [bytes = m_pdf, width = m_pdfWidth] { return renderPages(bytes, width); },
        [this, rendering](const QList<QImage> &pages) {
            if (rendering != m_rendering)
                return;  // A later drawing, for another width, shows instead.
            clear();
            if (pages.isEmpty()) {
                m_pages->addWidget(paragraph("無法開啟此文件，請稍後再試", fonts::bodyR(), palette::Text::error));
            }
            for (const QImage &page : pages) {
                auto *view = new ImageView(Image(page));
                const QSizeF size = page.deviceIndependentSize();
                view->setFixedSize(size.toSize());
                view->setBorder(palette::Contents::disable, 1);
                m_pages->addWidget(view, 0, Qt::AlignHCenter);
            }
            m_pages->addStretch();
            m_pageCount = int(pages.size());
            m_isLoaded = !pages.isEmpty();
            defer(this, [this] { noteScroll(); });
        });
}

void DocumentView::noteScroll()
{
    if (m_hasReachedTheEnd || !m_isLoaded || !isAtEnd())
        return;
    m_hasReachedTheEnd = true;
    emit readToTheEnd();
}

}  // namespace kivra
