/*
 * Finds the height that pages need, each in a measurer of its own, and emits the result as a ready
 * model. Rows pass through enqueue(), which starts them or leaves them in m_queue for
 * loadQueued(); notices go straight to start(). start() files each measurement under a ticket with
 * a time limit, and finish() takes the ticket out, so the first of answer, failure and time limit
 * settles it. report() then picks the signal for the kind. m_measuringRows must stay equal to the
 * number of rows in m_running.
 */
#include "ui/transcript/html_measurer.h"

#include "base/console.h"
#include "base/text.h"
#include "content/page_bounds.h"
#include "ui/kit/form_layout_tables.h"
#include "ui/kit/layout_tables.h"
#include "ui/kit/text_block.h"
#include "ui/web/web_view_manager.h"

#include <cmath>

namespace kivra {

// What lives as long as one measurement. It owns the measurer and the time limit, so dropping it
// ends both.
struct HtmlMeasurer::Running {
    Job job;
    double width = 0;  ///< What the page is measured at, whatever the screen is by its answer.
    std::unique_ptr<PageMeasurer> measurer;
    Timer timeout;
};

namespace {

// The page as styled text, for the fallback height. When parsing yields no runs, the source itself
// stands in as a single run, so there is still something to measure.
AttributedText textOfPage(const QString &page)
{
    TextAttributes source{page, fonts::bodyL()};
    source.maximumLineHeight = MessageLayout::lineHeightOfOthers;
    AttributedText runs = html2AttributedString(source);
    for (TextAttributes &run : runs)
        run.maximumLineHeight = MessageLayout::lineHeightOfOthers;
    return runs.isEmpty() ? AttributedText{source} : runs;
}

/// A view of its own for one page. It serves no handlers and goes nowhere but to its page.
class WebPageMeasurer final : public PageMeasurer {
public:
    ~WebPageMeasurer() override
    {
        if (m_view) {
            // The view can live on after it is recycled, while the handler holds a bare pointer to
            // this object. The connection has to go first, or a later load would call into a
            // measurer that is gone.
            QObject::disconnect(m_loaded);
            WebViewManager::recycle(m_view);
        }
    }

    void measure(const QString &page, double width, std::function<void(std::optional<double>)> answer) override
    {
        // The fraction is dropped for the view only: a width of 327.6 loads at 327, and the result
        // still carries 327.6.
        m_view = measuringWebView(static_cast<int>(width));
        // Connected before the load begins, so that its end cannot be missed. The height is asked
        // for only once the page has loaded.
        m_loaded = QObject::connect(m_view, &QWebEngineView::loadFinished, m_view, [this, answer](bool succeeded) {
            if (!succeeded) {
                answer(std::nullopt);
                return;
            }
            m_view->measureContentHeight([answer](int height) { answer(double(height)); });
        });
        m_view->loadHtml(page);
    }

private:
    QPointer<WebView> m_view;
    QMetaObject::Connection m_loaded;
};

}  // namespace

HtmlMeasurer::HtmlMeasurer(QObject *parent) : HtmlMeasurer([] { return std::make_unique<WebPageMeasurer>(); }, parent)
{}

HtmlMeasurer::HtmlMeasurer(PageMeasurerFactory factory, QObject *parent)
    : QObject(parent), m_factory(std::move(factory))
{}

// Stands here because destroying m_running needs the whole of Running, which the header only
// declares.
HtmlMeasurer::~HtmlMeasurer() = default;

void HtmlMeasurer::measureMessage(const QString &page, const measuring::Message &purpose, bool notFirstEntry)
{
    enqueue({page, RowKind::message, purpose}, notFirstEntry);
}

void HtmlMeasurer::measureAnnotation(const QString &page, const measuring::Annotation &purpose, bool notFirstEntry)
{
    enqueue({page, RowKind::annotation, purpose}, notFirstEntry);
}

void HtmlMeasurer::measureExAnnotation(const QString &page, const measuring::Annotation &purpose, bool notFirstEntry)
{
    enqueue({page, RowKind::exAnnotation, purpose}, notFirstEntry);
}

void HtmlMeasurer::measureNotice(const QString &page, const measuring::Notice &purpose)
{
    // Apart from the rows: a notice neither waits for them nor holds them up.
    start({page, RowKind::notice, purpose});
}

void HtmlMeasurer::loadQueued()
{
    // Oldest first. Each start() raises the count that ends the loop: with three rows under way
    // and four waiting, two start and two stay.
    while (m_measuringRows < maximumMeasuring && !m_queue.empty()) {
        Job job = std::move(m_queue.front());
        m_queue.erase(m_queue.begin());
        start(std::move(job));
    }
}

void HtmlMeasurer::cancelAll()
{
    // No result and no rowsMeasured() follows. Tickets are not used twice, so an answer that still
    // arrives finds no entry, and finish() cannot lower the count below the zero set here.
    m_queue.clear();
    m_running.clear();
    m_measuringRows = 0;
}

qsizetype HtmlMeasurer::measuringNotices() const
{
    return std::ranges::count_if(m_running, [](const auto &each) { return each.second->job.kind == RowKind::notice; });
}

double HtmlMeasurer::messageRowWidth(const QString &page, double height, double width)
{
    // The cast drops the fraction, so a height from one line to just short of two counts as one
    // line.
    const auto lines = static_cast<qint64>(height / MessageLayout::lineHeightOfOthers);
    if (lines != 1)
        return width;
    // In a width of 300, a text of 100 gives 110, and one of 295 stays at 300.
    return std::min(htmlTextWidth(page, width) + 10, width);
}

double HtmlMeasurer::fallbackHeight(const QString &page, double width)
{
    const int text = TextBlock(textOfPage(page), {.width = width}).size().height();
    return std::max(text, MessageLayout::lineHeightOfOthers);
}

void HtmlMeasurer::enqueue(Job job, bool notFirstEntry)
{
    // A finished row does not pull the next one out of the queue: its place stays free until
    // loadQueued() or a later call here takes it. A new row may therefore start before older ones
    // that wait.
    if (m_measuringRows >= maximumMeasuring || !notFirstEntry)
        m_queue.push_back(std::move(job));
    else
        start(std::move(job));
}

void HtmlMeasurer::start(Job job)
{
    const quint64 ticket = m_nextTicket++;
    const double width = widthFor(job.kind);
    auto running = std::make_unique<Running>();
    running->job = std::move(job);
    running->width = width;
    running->measurer = m_factory();
    if (running->job.kind != RowKind::notice)
        ++m_measuringRows;
    // A page that never answers still counts, or every later row would wait for it.
    running->timeout.start(patience, [this, ticket] { finish(ticket, std::nullopt); });
    // Both are taken while the local pointer still owns the entry; the next step moves it into the
    // map. The entry must be there before measure() is called, as finish() looks it up.
    PageMeasurer &measurer = *running->measurer;
    const QString page = running->job.page;
    m_running.emplace(ticket, std::move(running));
    // The answer may come after this object is gone, so it holds a guarded pointer, and a ticket
    // instead of the entry.
    measurer.measure(page, width, [self = QPointer(this), ticket](std::optional<double> height) {
        if (self)
            self->finish(ticket, height);
    });
}

void HtmlMeasurer::finish(quint64 ticket, std::optional<double> height)
{
    const auto found = m_running.find(ticket);
    // Settled or cancelled already, as when a page answers after its time limit.
    if (found == m_running.end())
        return;
    // Released on its own result, but not from inside its own handler.
    std::shared_ptr<Running> done = std::move(found->second);
    m_running.erase(found);
    // The callback has nothing to do: it holds a share of the entry, and letting go of that share
    // is its whole purpose. That is why the entry is shared here and not unique.
    defer(this, [done] {});
    done->timeout.stop();

    const double width = done->width;
    // A page of the bank always has a height: none means that it was read before it was laid out.
    if (!height || !std::isfinite(*height) || *height <= 0) {
        console::log(u"A page could not be measured; it takes the height of its text."_qs);
        height = fallbackHeight(done->job.page, width);
    }
    height = boundedPageSize({width, *height}).height();
    const bool isRow = done->job.kind != RowKind::notice;
    // Lowered before the report, so that a slot which asks for another row from within the signal
    // finds the place free.
    if (isRow)
        --m_measuringRows;
    report(done->job, width, *height);
    // Checked after the report for the same reason: a row that such a slot has started keeps the
    // count above zero, and the signal waits for it.
    if (isRow && m_measuringRows == 0)
        emit rowsMeasured();
}

// The kind decides which purpose is read, and std::get throws on a mismatch. The measure methods
// must keep the pairs: a note and a notice shown as a note both carry an Annotation.
void HtmlMeasurer::report(const Job &job, double width, double height)
{
    const MockWebInfo info{job.page, {width, height}};
    if (job.kind == RowKind::message) {
        const auto &purpose = std::get<measuring::Message>(job.purpose);
        // Only a row of the conversation shrinks to its text; notes and notices keep the width
        // they were measured at.
        const MockWebInfo row{job.page, {messageRowWidth(job.page, height, width), height}};
        const MockMessage message{newIdentifier(), purpose.date, kinds::Web{row, purpose.actions}, purpose.sender,
                                  purpose.settings};
        emit messageMeasured(message, purpose.optionIndex, purpose.contentId);
        return;
    }
    if (job.kind == RowKind::notice) {
        const auto &purpose = std::get<measuring::Notice>(job.purpose);
        emit noticeMeasured(purpose.form, {info, purpose.content}, purpose.identifierKey);
        return;
    }
    const auto &purpose = std::get<measuring::Annotation>(job.purpose);
    const DorvelContent &content = purpose.content;
    const AnnoModel model{
        content.annoTitle.value_or(QString()), job.page, false, content.useHtml.value_or(false), {width, height}};
    const measuring::AnnotationResult result{model, purpose.date, purpose.setting, purpose.optionIndex,
                                             content.isHistory.value_or(false)};
    if (job.kind == RowKind::annotation)
        emit annotationMeasured(result);
    else
        emit exAnnotationMeasured({info, content}, result);
}

double HtmlMeasurer::widthFor(RowKind kind)
{
    switch (kind) {
    case RowKind::message:
        return WebMessageLayout::width();
    case RowKind::annotation:
        return AnnotationLayout::width();
    case RowKind::exAnnotation:
    case RowKind::notice:
        return BudgetPlanConsentLayout::Width::table();
    }
    return 0;
}

}  // namespace kivra
