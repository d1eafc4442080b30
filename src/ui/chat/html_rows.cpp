/*
 * Puts typing dots into the transcript as placeholders, sends the HTML to the measurer under the
 * placeholder's row id, and swaps the finished rows in when the measurer reports a batch. First
 * results gather in `m_pending`, new sizes of notes in `m_noteSizes`, and `applyBatch` empties
 * both. The same measurer is used again for rows whose width no longer fits; `m_measuredAgain`
 * marks them, so the result handlers can tell a repeat from a first measurement. Notices for forms
 * go another way: they wait in `m_noticeKinds` under their record's key and end in
 * `noticesMeasured`, without touching the transcript.
 */
#include "ui/chat/html_rows.h"

#include "ui/kit/form_layout_tables.h"
#include "ui/kit/layout_tables.h"

namespace kivra {

namespace {

// Counts from the moment a batch has taken its places. It applies to batches that bring new rows
// outside the history.
constexpr Duration scrollAfterBatch = 1s;

}  // namespace

HtmlRows::HtmlRows(TranscriptController &transcript, QObject *parent) : QObject(parent), m_transcript(transcript)
{
    // `optionIndex` is the row id that `add` or `followWidth` passed in, cast back here to find
    // the row.
    connect(&m_measurer, &HtmlMeasurer::messageMeasured, this,
            [this](const MockMessage &row, qint64 optionIndex, const QString &contentId) {
                // A page measured again also replaces its whole row through `m_pending`. The early
                // return below just keeps it from marking the batch as new and from being
                // announced to the history a second time.
                m_pending[static_cast<RowId>(optionIndex)] = row;
                if (m_measuredAgain.remove(static_cast<RowId>(optionIndex)))
                    return;
                m_batchIsHistory = false;
                m_batchIsNew = true;
                if (const auto *web = row.kind.as<kinds::Web>()) {
                    if (const auto *page = std::get_if<QString>(&web->item.loadType))
                        emit webMessageMeasured(contentId, *page, web->item.size);
                }
            });
    connect(&m_measurer, &HtmlMeasurer::annotationMeasured, this, [this](const measuring::AnnotationResult &result) {
        // For a repeat, the size alone is kept. `followWidth` sends no record with a note, and the
        // note may be opened or closed meanwhile, so a row built from this result would lose both;
        // `applyBatch` puts the size into the row as it then stands.
        if (m_measuredAgain.remove(static_cast<RowId>(result.optionIndex))) {
            m_noteSizes[static_cast<RowId>(result.optionIndex)] = result.model.size;
            return;
        }
        m_pending[static_cast<RowId>(result.optionIndex)] = {
            .messageId = newIdentifier(),
            .sentDate = result.date,
            .kind = kinds::Annotation{result.model},
            .user = TranscriptController::systemSender(true),
            .settings = result.setting,
        };
        // The flag describes the whole batch, so the last new result to arrive before `applyBatch`
        // decides it.
        m_batchIsHistory = result.isHistory;
        m_batchIsNew = true;
    });
    connect(&m_measurer, &HtmlMeasurer::exAnnotationMeasured, this,
            [this](const NoticesInput &notice, const measuring::AnnotationResult &result) {
                if (m_measuredAgain.remove(static_cast<RowId>(result.optionIndex))) {
                    m_noteSizes[static_cast<RowId>(result.optionIndex)] = result.model.size;
                    return;
                }
                m_pending[static_cast<RowId>(result.optionIndex)] = MockMessage::annotationThree(
                    {notice, result.model, result.date, result.setting, result.optionIndex, result.isHistory},
                    TranscriptController::systemSender(true), newIdentifier(), result.date, result.setting);
                m_batchIsHistory = result.isHistory;
                m_batchIsNew = true;
            });
    connect(&m_measurer, &HtmlMeasurer::rowsMeasured, this, &HtmlRows::applyBatch);
    connect(&m_measurer, &HtmlMeasurer::noticeMeasured, this,
            [this](measuring::Notice::Form form, const NoticesInput &notice, const QString &identifierKey) {
                const QString &key = notice.content.identifierKey.value;
                const auto found = m_noticeKinds.lower_bound(key);  // The first of a key that came twice.
                // A result whose key is no longer waiting, for instance after `clear`, is dropped.
                if (found == m_noticeKinds.end() || found->first != key)
                    return;
                const FormKind kind = found->second;
                if (form != measuring::Notice::multipleNotices) {
                    m_noticeKinds.erase(found);
                    emit noticesMeasured({kind, notice});
                    return;
                }
                // Parts of a board gather in order of arrival, and each result carries the full
                // record, which tells how many to expect. With three notices the first two results
                // leave the list at 1 and 2; the third makes it 3, so the entry is erased, the
                // list is emptied for the next board and the form is announced.
                m_cacheNotices.append({identifierKey, notice});
                const qsizetype expected =
                    notice.content.noticeContentList.value_or(QList<DorvelNoticeContent>{}).size();
                if (m_cacheNotices.size() == expected) {
                    m_noticeKinds.erase(found);
                    emit noticesMeasured({kind, std::exchange(m_cacheNotices, {})});
                }
            });
}

void HtmlRows::measureNotice(const effect::ConfigNotice &notice)
{
    const auto page = [this](const std::optional<QString> &body) {
        return m_pages.createHTMLString(body.value_or(QString()), fonts::bodyL(), palette::Text::primary,
                                        MessageLayout::lineHeightOfOthers);
    };
    const DorvelContent &record = notice.record;
    if (notice.opening != FormOpening::afterMeasuringEach) {
        // The entry is made before the measurement is asked for, so the result finds it however
        // soon it comes. Equal keys stay in the order of insertion, which is what lets the handler
        // answer the oldest request first.
        m_noticeKinds.emplace(record.identifierKey.value, notice.form);
        m_measurer.measureNotice(page(record.annoText), {measuring::Notice::notice, record, {}});
        return;
    }
    // Boards share this list, and a board is complete when the list's size matches its count, so
    // parts left from an earlier one must go first.
    m_cacheNotices.clear();
    const QList<DorvelNoticeContent> notices = record.noticeContentList.value_or(QList<DorvelNoticeContent>{});
    // An empty board brings no result that could remove the entry, so none is made.
    if (!notices.isEmpty())
        m_noticeKinds.emplace(record.identifierKey.value, notice.form);
    for (const DorvelNoticeContent &each : notices)
        m_measurer.measureNotice(page(each.noticeContent),
                                 {measuring::Notice::multipleNotices, record, each.identifierKey.value});
}

void HtmlRows::add(const RowPlan &row, const MockUser &sender, const QDateTime &date, bool isLive,
                   const QString &origin)
{
    const MockMessageSettings settings{.isShowTime = row.isShowTime, .isShowHead = row.isShowHead};
    const RowId placeholder = m_transcript.insertMessage({.messageId = newIdentifier(),
                                                          .sentDate = date,
                                                          .kind = kinds::TypingIndicator{},
                                                          .user = sender,
                                                          .settings = settings},
                                                         isLive, origin);
    // The row id travels through the measurer as a plain number and is the sole link between a
    // result and its dots.
    const auto optionIndex = static_cast<qint64>(placeholder);
    switch (row.kind) {
    case RowPlan::Kind::htmlToMeasure:
        m_measurer.measureMessage(messagePage(row.text),
                                  {row.record.identifierKey.value, sender, date, settings, optionIndex,
                                   std::make_shared<PageActions>(PageActions{.isHistory = !isLive})},
                                  isLive);
        break;
    case RowPlan::Kind::annotation:
        m_measurer.measureAnnotation(m_pages.createHTMLString(row.text, AnnotationLayout::Font::content(),
                                                              palette::Annotation::content,
                                                              MessageLayout::lineHeightOfOthers),
                                     {row.record, date, settings, optionIndex}, isLive);
        break;
    case RowPlan::Kind::exAnnotation:
        m_measurer.measureExAnnotation(m_pages.createHTMLString(row.text, fonts::bodyL(), palette::Text::primary,
                                                                MessageLayout::lineHeightOfOthers),
                                       {row.record, date, settings, optionIndex}, isLive);
        break;
    // No measurement starts for other kinds, and the dots would stay, so callers must pass one of
    // the three above.
    default:
        break;
    }
}

QString HtmlRows::messagePage(const QString &text) const
{
    return m_pages.createHTMLString(text, fonts::bodyL(), palette::Text::primary, MessageLayout::lineHeightOfOthers);
}

void HtmlRows::followWidth()
{
    const QList<RowId> &rows = m_transcript.messageCollectionView()->rows();
    followWidth(std::span(rows.constData(), rows.size()));
}

void HtmlRows::followWidth(std::span<const RowId> rows)
{
    // Rows of the history may have been measured for another width as well.
    const int pageWidth = WebMessageLayout::width();
    const MessageCollectionView &list = *m_transcript.messageCollectionView();
    for (const RowId row : rows) {
        // The row may be gone. One already being measured is skipped because the set holds a
        // single mark per row: the first result would take it, and a second would pass for a new
        // row and scroll the list.
        const MockMessage *message = list.message(row);
        if (!message || m_measuredAgain.contains(row))
            continue;
        const auto *web = message->kind.as<kinds::Web>();
        const auto *page = web ? std::get_if<QString>(&web->item.loadType) : nullptr;
        // Rows without a page string go to the overload for notes, which ignores whatever is not a
        // note.
        if (!page) {
            followWidth(row, *message);
            continue;
        }
        // Sizes are fractional, so they are rounded first: 359.6 counts as measured for a page
        // width of 360.
        if (qRound(web->item.size.width()) == pageWidth)
            continue;
        m_measuredAgain.insert(row);
        // The result replaces the whole row, so its sender, date, settings and actions are handed
        // over to come back unchanged. The last argument asks for it as a live row, which does not
        // wait for scrolling.
        m_measurer.measureMessage(*page,
                                  {.sender = message->user,
                                   .date = message->sentDate,
                                   .settings = message->settings,
                                   .optionIndex = static_cast<qint64>(row),
                                   .actions = web->actions},
                                  true);
    }
}

void HtmlRows::followWidth(RowId row, const MockMessage &note)
{
    // Checked here too, since `applyBatch` calls this overload directly, without the walk's own
    // check.
    if (m_measuredAgain.contains(row))
        return;
    // A note keeps the page it was measured with, and the width it was measured at. What it is measured with is only
    // made for a note that needs it: the walk passes every row of a long history.
    const auto again = [&] {
        return measuring::Annotation{
            .date = note.sentDate, .setting = note.settings, .optionIndex = static_cast<qint64>(row)};
    };
    if (const auto *annotation = note.kind.as<kinds::Annotation>()) {
        if (qRound(annotation->model.size.width()) == qRound(AnnotationLayout::width()))
            return;
        m_measuredAgain.insert(row);
        m_measurer.measureAnnotation(annotation->model.content, again(), true);
    } else if (const auto *notice = note.kind.as<kinds::AnnotationThree>()) {
        if (qRound(notice->model.size.width()) == BudgetPlanConsentLayout::Width::table())
            return;
        m_measuredAgain.insert(row);
        m_measurer.measureExAnnotation(notice->model.content, again(), true);
    }
}

void HtmlRows::clear()
{
    // Measuring stops before the containers are emptied, as a late result would bring rows of the
    // old conversation back into them.
    m_measurer.cancelAll();
    m_pending.clear();
    m_cacheNotices.clear();
    m_noticeKinds.clear();
    m_measuredAgain.clear();
    m_noteSizes.clear();
}

void HtmlRows::applyBatch()
{
    MessageCollectionView &list = *m_transcript.messageCollectionView();
    // The map is taken out whole, so a result that comes in during the loop lands in a fresh one
    // and waits for the next batch.
    for (const auto &[row, message] : std::exchange(m_pending, {})) {
        list.replaceMessage(row, message);
        followWidth(row, message);  // The window may have changed while the note was measured.
    }
    for (const auto &[row, size] : std::exchange(m_noteSizes, {})) {
        const MockMessage *message = list.message(row);
        // The row may have left the list while it was measured.
        if (!message)
            continue;
        MockMessage measured = *message;  // Opened or closed meanwhile, it stays so.
        if (const auto *annotation = message->kind.as<kinds::Annotation>()) {
            AnnoModel model = annotation->model;
            model.size = size;
            measured.kind = kinds::Annotation{model};
        } else if (const auto *notice = message->kind.as<kinds::AnnotationThree>()) {
            kinds::AnnotationThree resized = *notice;
            // This kind holds its size twice, in the model and in the notice's info, and both have
            // to change together.
            resized.model.size = size;
            resized.notice.edit().info.size = size;
            measured.kind = resized;
        } else {
            // The row is no longer a note, so the size has nothing to apply to.
            continue;
        }
        list.replaceMessage(row, measured);
        // The width may have changed again during the measurement; if so, this starts another
        // round, and it ends once size and width agree.
        followWidth(row, measured);
    }
    // A page measured again keeps the customer where they are reading.
    if (!m_batchIsHistory && std::exchange(m_batchIsNew, false))
        after(scrollAfterBatch, this, [this] { m_transcript.scrollToBottom(true); });
}

}  // namespace kivra
