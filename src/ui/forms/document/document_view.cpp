/*
 * Shows HTML or a PDF in a scroll view and reports when its end has been seen. A PDF is decoded
 * and measured in the background, then showPages() lays it out. Both kinds finish with a deferred
 * noteScroll(), which also runs on each scroll and emits readToTheEnd() at most once.
 */
#include "ui/forms/document/document_view.h"

#include "base/background.h"
#include "platform/scheduler.h"
#include "ui/forms/choice_lists/choice_row.h"
#include "ui/forms/document/pdf_pages.h"
#include "ui/kit/image_view.h"
#include "ui/kit/label.h"
#include "ui/kit/screen.h"
#include "ui/kit/text_attributes.h"

#include <QBoxLayout>

namespace kivra {

DocumentView::DocumentView(QWidget *parent)
    : ContentScrollView(Qt::Vertical, parent), m_pages(new QVBoxLayout(content()))
{
    m_pages->setContentsMargins(24, 24, 24, 24);
    m_pages->setSpacing(12);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName("文件內容");
    connect(this, &ScrollView::scrolled, this, &DocumentView::noteScroll);
}

// The pointer is reset with the rows, since resizeEvent() would otherwise use pages that are no
// longer shown. m_isLoaded goes back to false because an empty view has nothing to scroll and
// would count as read.
void DocumentView::clear()
{
    clearRows(m_pages);
    m_pdfPages = nullptr;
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
    // A text that fits never scrolls, so the end is checked once without a scroll, after the
    // current call has returned.
    defer(this, [this] { noteScroll(); });
}

void DocumentView::showPdf(const QString &base64)
{
    clear();
    // Each call takes the next number. If a second call comes while the first is being read,
    // m_reading is 2 when result 1 arrives, and that result is dropped.
    const int reading = ++m_reading;
    runInBackground(
        this,
        [base64] {
            QByteArray bytes = QByteArray::fromBase64(base64.toLatin1());
            std::optional<QList<QSizeF>> sizes = pdfPageSizes(bytes);
            return std::pair(std::move(bytes), std::move(sizes));
        },
        [this, reading](const std::pair<QByteArray, std::optional<QList<QSizeF>>> &pdf) {
            if (reading == m_reading)
                showPages(pdf.first, pdf.second.value_or(QList<QSizeF>()));
        });
}

void DocumentView::resizeEvent(QResizeEvent *event)
{
    ContentScrollView::resizeEvent(event);
    // The pages are drawn for the screen's width, which follows the window.
    if (m_pdfPages)
        m_pdfPages->setPageWidth(screen::width() - 48);
}

void DocumentView::showPages(const QByteArray &pdf, const QList<QSizeF> &pageSizes)
{
    clear();
    // An unreadable PDF and one without a page to show both arrive as an empty list. The message
    // takes the place of the pages, and m_isLoaded stays false, so it never counts as read.
    if (pageSizes.isEmpty()) {
        m_pages->addWidget(paragraph("無法開啟此文件，請稍後再試", fonts::bodyR(), palette::Text::error));
    } else {
        m_pdfPages = new PdfPages(pdf, pageSizes);
        // The 48 is the layout's left and right margin of 24 each: a screen 390 wide gives pages
        // 342 wide.
        m_pdfPages->setPageWidth(screen::width() - 48);
        m_pages->addWidget(m_pdfPages, 0, Qt::AlignHCenter);
    }
    m_pages->addStretch();
    m_pageCount = int(pageSizes.size());
    m_isLoaded = !pageSizes.isEmpty();
    defer(this, [this] { noteScroll(); });
}

void DocumentView::noteScroll()
{
    if (m_hasReachedTheEnd || !m_isLoaded || !isAtEnd())
        return;
    m_hasReachedTheEnd = true;
    emit readToTheEnd();
}

}  // namespace kivra
