#pragma once

#include "conversation/message.h"
#include "platform/scheduler.h"

#include <QObject>

#include <functional>
#include <map>
#include <memory>

namespace kivra {

/// What a page is measured for, and what its result carries along.
namespace measuring {

/// A web row of the conversation.
struct Message {
    QString contentId;  ///< Of the content that the row comes from.
    MockUser sender;
    QDateTime date;
    MockMessageSettings settings;
    qint64 optionIndex = 0;                                                  ///< Where the row goes.
    std::shared_ptr<PageActions> actions = std::make_shared<PageActions>();  ///< What the row's page has done.
};

/// A note, or a notice shown as a note.
struct Annotation {
    DorvelContent content;
    QDateTime date;
    MockMessageSettings setting;
    qint64 optionIndex = 0;
};

/// A notice that opens in the form sheet: its own page, or one of the pages of a board of several notices.
struct Notice {
    enum Form { notice, multipleNotices };
    Form form = notice;
    DorvelContent content;
    QString identifierKey;  ///< For one of several notices.
};

/// A measured note, and where it goes.
struct AnnotationResult {
    AnnoModel model;
    QDateTime date;
    MockMessageSettings setting;
    qint64 optionIndex = 0;
    bool isHistory = false;
};

}  // namespace measuring

/// Loads one page at a given width, off the screen, and answers its content height, or nothing when it failed.
class PageMeasurer {
public:
    virtual ~PageMeasurer() = default;

    /// The answer comes once, on a later turn of the event loop, unless the measurer is destroyed first.
    virtual void measure(const QString &page, double width, std::function<void(std::optional<double>)> answer) = 0;
};

/// Makes the measurer of one page.
using PageMeasurerFactory = std::function<std::unique_ptr<PageMeasurer>()>;

/// Measures the pages of web rows, notes and notices before they are shown. At most five rows are measured at once;
/// any more wait until the customer scrolls. Notices are measured beside them and never wait.
///
/// Every measurement ends in a result: a page that fails, or that takes too long, gets the height of its text.
class HtmlMeasurer : public QObject {
    Q_OBJECT

public:
    static constexpr int maximumMeasuring = 5;
    static constexpr Duration patience = 10s;

    /// Measures with hidden web views, which start the web engine at the first page.
    explicit HtmlMeasurer(QObject *parent = nullptr);
    HtmlMeasurer(PageMeasurerFactory factory, QObject *parent = nullptr);
    ~HtmlMeasurer() override;

    /// Waits when five rows are being measured already, or when asked to wait for a scroll.
    void measureMessage(const QString &page, const measuring::Message &purpose, bool notFirstEntry = true);
    void measureAnnotation(const QString &page, const measuring::Annotation &purpose, bool notFirstEntry = true);
    void measureExAnnotation(const QString &page, const measuring::Annotation &purpose, bool notFirstEntry = true);

    /// At once, whatever else is being measured.
    void measureNotice(const QString &page, const measuring::Notice &purpose);

    /// Starts what waits, up to the limit: when the customer scrolls.
    void loadQueued();

    /// Forgets every measurement, so that nothing of an old conversation arrives.
    void cancelAll();

    int measuringRows() const { return m_measuringRows; }
    qsizetype queuedRows() const { return m_queue.size(); }
    qsizetype measuringNotices() const;

    /// The width of a web row of one line: the text's, and room beside it; a page of more lines takes the whole width.
    static double messageRowWidth(const QString &page, double height, double width);

    /// What a page that could not be measured is taken to need.
    static double fallbackHeight(const QString &page, double width);

signals:
    void messageMeasured(const kivra::MockMessage &row, qint64 optionIndex, const QString &contentId);
    void annotationMeasured(const kivra::measuring::AnnotationResult &result);
    void exAnnotationMeasured(const kivra::NoticesInput &notice, const kivra::measuring::AnnotationResult &result);
    void noticeMeasured(kivra::measuring::Notice::Form form, const kivra::NoticesInput &notice,
                        const QString &identifierKey);

    /// Every row that was being measured has its result; rows that wait for a scroll are not counted.
    void rowsMeasured();

private:
    using Purpose = std::variant<measuring::Message, measuring::Annotation, measuring::Notice>;
    enum class RowKind { message, annotation, exAnnotation, notice };
    struct Job {
        QString page;
        RowKind kind = RowKind::message;
        Purpose purpose;
    };
    struct Running;

    void enqueue(Job job, bool notFirstEntry);
    void start(Job job);
    void finish(quint64 ticket, std::optional<double> height);
    void report(const Job &job, double width, double height);
    static double widthFor(RowKind kind);

    PageMeasurerFactory m_factory;
    std::vector<Job> m_queue;
    std::map<quint64, std::unique_ptr<Running>> m_running;
    quint64 m_nextTicket = 1;
    int m_measuringRows = 0;
};

}  // namespace kivra
