#pragma once

#include "conversation/dispatch_plan.h"
#include "ui/chat/transcript_controller.h"
#include "ui/forms/view_type.h"
#include "ui/transcript/html_measurer.h"
#include "ui/web/web_view_manager.h"

#include <QSet>

#include <span>

namespace kivra {

/// The rows whose HTML must be measured before they show: dots hold their place until a whole batch of results is
/// back, and then the measured rows take their places together.
class HtmlRows : public QObject {
    Q_OBJECT

public:
    HtmlRows(TranscriptController &transcript, QObject *parent = nullptr);

    /// Shows dots for the row and measures it; one of the history waits until the list is scrolled. `origin` names
    /// the envelope of the row, as the transcript's rows do.
    void add(const RowPlan &row, const MockUser &sender, const QDateTime &date, bool isLive,
             const QString &origin = {});

    /// The page that shows a message's HTML text: the one measured, and the one shown again at its saved size.
    QString messagePage(const QString &text) const;

    /// Measures a notice, or every notice of a board, and answers the form that shows them once all are measured.
    void measureNotice(const effect::ConfigNotice &notice);

    /// Measures what waits: after the history is shown, and when the customer scrolls.
    void handleUnloadWebMessages() { m_measurer.loadQueued(); }

    /// Measures the pages of web rows and notes again that were measured for another width than the screen's; they
    /// keep their places meanwhile. One walk over the rows.
    void followWidth();
    /// The same for those rows alone: older ones just brought in from the history.
    void followWidth(std::span<const RowId> rows);

    /// Nothing of this conversation arrives any more.
    void clear();

    HtmlMeasurer &measurer() { return m_measurer; }

signals:
    /// A message's page and size, for the history to keep.
    void webMessageMeasured(const QString &contentId, const QString &page, QSizeF size);

    /// The notices of a record are measured: the form that shows them may open.
    void noticesMeasured(const kivra::ViewType &form);

private:
    void applyBatch();
    /// Measures a note again when its page was measured for another width than the screen's.
    void followWidth(RowId row, const MockMessage &note);

    TranscriptController &m_transcript;
    HtmlMeasurer m_measurer;
    WebViewManager m_pages;
    std::map<RowId, MockMessage> m_pending;                  ///< By the row that holds the dots.
    QList<std::pair<QString, NoticesInput>> m_cacheNotices;  ///< Of a board, as they come in.
    /// The kinds of the notices being measured, by their records' keys, in the order in which they were asked for.
    std::multimap<QString, FormKind> m_noticeKinds;
    bool m_batchIsHistory = false;
    bool m_batchIsNew = false;  ///< Holds more than pages measured again.
    QSet<RowId> m_measuredAgain;
    std::map<RowId, QSizeF> m_noteSizes;  ///< Of notes measured again, by their rows.
};

}  // namespace kivra
