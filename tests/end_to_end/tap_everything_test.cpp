#include "end_to_end/chat_fixture.h"

#include "bank/sample_replies.h"
#include "ui/chat/transcript_controller.h"
#include "ui/kit/label.h"
#include "ui/kit/recycling_list.h"
#include "ui/transcript/base_chat_view_cell.h"
#include "ui/transcript/message_collection_view.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QtTest/qtestmouse.h>

#include <cxxabi.h>

namespace kivra::test {
namespace {

/// A control as it was just before its tap.
struct Tapped {
    QString sample;
    QString name;
    bool isRow = false;
    bool hadCaret = false;
};

/// The controls that take a tap and answer with nothing that a customer or the bank could see, as they are meant to.
/// Each says why. A control that matches none of these must do something.
struct Inert {
    bool (*matches)(const Tapped &tapped);
    const char *why;
};
constexpr Inert inertControls[] = {
    {[](const Tapped &tapped) { return tapped.isRow; },
     "a tap on a row of the transcript itself only puts the keyboard away, and there is none in a fresh chat"},
    {[](const Tapped &tapped) { return tapped.hadCaret; },
     "a field that a sheet gave the caret as it opened keeps it: a tap there has nothing left to do"},
    {[](const Tapped &tapped) { return tapped.sample == "forex_atm" && tapped.name == "臺中市南屯區公益路二段 51 號"; },
     "the place's map link is a script, not a web address: an address whose map link cannot be used does nothing"},
    {[](const Tapped &tapped) { return tapped.sample == "survey" && tapped.name == "5 顆星"; },
     "the rating starts at five stars, so choosing five again changes nothing"},
    {[](const Tapped &tapped) {
         return (tapped.sample == "trust_account" && (tapped.name == "行業細項" || tapped.name == "職位")) ||
                (tapped.sample == "card_branch" && tapped.name == "選擇地區");
     },
     "a drop-down whose choices follow the field above it has none until that one is chosen, and a drop-down "
     "without choices does not react to taps"},
    {[](const Tapped &tapped) { return tapped.sample == "account_enter" && tapped.name == "選取轉入分行"; },
     "the branches are those of the chosen bank: before a bank is chosen there are none, and the field stays shut"},
};

const char *whyInert(const Tapped &tapped)
{
    for (const Inert &inert : inertControls) {
        if (inert.matches(tapped))
            return inert.why;
    }
    return nullptr;
}

QString typeName(const QWidget *view)
{
    const char *mangled = typeid(*view).name();
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> plain(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                      &std::free);
    return QString::fromLatin1(status == 0 ? plain.get() : mangled).remove("kivra::");
}

QString textOf(const QWidget *view)
{
    if (const auto *label = dynamic_cast<const Label *>(view))
        return label->text();
    if (const auto *button = qobject_cast<const QAbstractButton *>(view))
        return button->text();
    if (const auto *line = qobject_cast<const QLineEdit *>(view))
        return line->text();
    return {};
}

/// How a control is named in a failure: its type and its name, or else the texts inside it.
QString describe(const QWidget *view)
{
    QString name = view->accessibleName();
    if (name.isEmpty()) {
        QStringList texts;
        for (const QWidget *child : view->findChildren<QWidget *>()) {
            if (child->isVisible() && !textOf(child).isEmpty())
                texts << textOf(child);
        }
        name = texts.join(" ").left(40);
    }
    return typeName(view) + " 「" + name + "」";
}

/// Whether a click on the view does something of its own, unless it is disabled: a button, a view with a tap gesture
/// (whose handler is a child of that name), or a field to type in.
bool takesTaps(const QWidget *view)
{
    if (!view->isVisible() || view->testAttribute(Qt::WA_TransparentForMouseEvents))
        return false;
    if (qobject_cast<const QAbstractButton *>(view) ||
        view->findChild<QObject *>("kivra.tap", Qt::FindDirectChildrenOnly))
        return true;
    if (const auto *line = qobject_cast<const QLineEdit *>(view))
        return !line->isReadOnly();
    if (const auto *text = qobject_cast<const QTextEdit *>(view))
        return !text->isReadOnly();
    if (const auto *text = qobject_cast<const QPlainTextEdit *>(view))
        return !text->isReadOnly();
    return false;
}

/// Whether a list other than the root lies between the root and the view: the list's own rows are walked apart.
bool isInListBelow(const QWidget *view, const QWidget *root)
{
    for (const QWidget *above = view->parentWidget(); above && above != root; above = above->parentWidget()) {
        if (qobject_cast<const RecyclingList *>(above))
            return true;
    }
    return false;
}

template <class View>
void sortByPlace(QList<View *> &views)
{
    std::ranges::stable_sort(views, {}, [](const QWidget *view) {
        const QPoint place = view->mapTo(view->window(), QPoint());
        return std::pair(place.y(), place.x());
    });
}

/// The controls of the root that lie in no list below it, from the top.
QList<QWidget *> controlsOf(QWidget *root)
{
    QList<QWidget *> found;
    if (takesTaps(root))
        found << root;
    for (QWidget *view : root->findChildren<QWidget *>()) {
        if (takesTaps(view) && !isInListBelow(view, root))
            found << view;
    }
    sortByPlace(found);
    return found;
}

/// The visible lists of the root that lie in no other list below it, from the top.
QList<RecyclingList *> listsOf(QWidget *root, const RecyclingList *besides)
{
    QList<RecyclingList *> found;
    for (auto *list : root->findChildren<RecyclingList *>()) {
        if (list != besides && list->isVisible() && !isInListBelow(list, root))
            found << list;
    }
    sortByPlace(found);
    return found;
}

/// Every row of a list, in order, found by scrolling it from its start to its end.
QList<RowId> rowsOf(RecyclingList &list)
{
    QList<RowId> rows;
    list.scrollTo(0);
    list.layoutIfNeeded();
    for (;;) {
        for (RowId row : list.displayedRows()) {
            if (!rows.contains(row))
                rows << row;
        }
        const int offset = list.offset();
        if (list.isAtEnd())
            break;
        list.scrollTo(offset + std::max(1, list.viewportLength() / 2));
        list.layoutIfNeeded();
        if (list.offset() == offset)
            break;
    }
    return rows;
}

/// Where a control lies, so that it can be found again in a chat that has been made afresh: for each list around it,
/// outermost first, the list's place among the lists of the view above and the row's place in the list; then the
/// control's place among the controls of its cell, or of the window outside every list.
using Path = QList<qsizetype>;

/// Everything that a tap could change, as the customer, the bank and the host would see it.
struct Observation {
    qsizetype requests = 0;  ///< To the bank, the polls and their acknowledgements aside.
    qsizetype rows = 0;
    qsizetype hostCalls = 0;
    qsizetype opened = 0;
    qsizetype tracked = 0;
    QString clipboard;
    bool isChatShown = false;
    QStringList screen;  ///< Each visible view: type, place, name, text, state.
    QImage picture;
};

class RecordingAnalytics final : public Analytics {
public:
    void trackState(const QString &name, const Data &) override { tracked << name; }
    void trackAction(const QString &name, const Data &) override { tracked << name; }
    QStringList tracked;
};

/// Every control of a sample reply, in a fresh chat for each, tapped once through the window.
class TapEverything : public ChatFixture, public testing::WithParamInterface<QString> {
public:
    TapEverything()
    {
        KivraChatBot::shared().clearFlag = "YES";  // Each opening starts a fresh conversation.
        KivraChatBot::setAnalytics(analytics);
    }
    ~TapEverything() override { KivraChatBot::setAnalytics(nullptr); }

    struct Control {
        bool isInTranscript = false;
        Path path;
        QString description;
        QString identity;  ///< What must be the same when the sample comes again: its type and its name.
        bool isEnabled = true;
    };

    static Control controlAt(bool isInTranscript, const Path &path, const QWidget *view)
    {
        return {isInTranscript, path, describe(view), typeName(view) + view->accessibleName(), view->isEnabled()};
    }

    /// Opens a fresh chat with the greeting, and then the sample: the controls that the sample brought, each with
    /// where it lies.
    QList<Control> freshChatWithSample()
    {
        if (chat())
            close();
        open();
        if (!chat())
            return {};
        m_widgetsBefore.clear();
        for (QWidget *view : window->findChildren<QWidget *>())
            m_widgetsBefore << view;
        const QList<Found> before = outside();
        const QList<RowId> rowsBefore = transcript().rows();
        // Scanned as soon as the reply has come in: some of what it opens goes away by itself after a few seconds.
        bank->setBot(false);
        bank->deliver(bank::SampleReplies::fromFolder(bank::SampleReplies::sourceFolder()).named(GetParam())->envelope);
        polls(1);
        if (!chat())
            return {};

        QList<Control> controls;
        m_newRows.clear();
        for (RowId row : transcript().rows()) {
            if (!rowsBefore.contains(row))
                m_newRows << row;
        }
        for (qsizetype index = 0; index < m_newRows.size(); ++index) {
            transcript().list().showRowNow(m_newRows[index]);
            if (QWidget *cell = transcript().list().cellOf(m_newRows[index])) {
                for (const Found &found : walk(cell, {index}, {}))
                    controls << controlAt(true, found.path, found.view);
            }
        }
        for (const Found &found : outside()) {
            const bool wasThere = std::ranges::any_of(before, [&](const Found &old) { return old.isSameAs(found); });
            if (!wasThere)
                controls << controlAt(false, found.path, found.view);
        }
        return controls;
    }

    /// The control at that place now.
    QWidget *find(const Control &control)
    {
        QWidget *root = window.get();
        Path path = control.path;
        if (control.isInTranscript) {
            if (path.front() >= m_newRows.size())
                return nullptr;
            transcript().list().showRowNow(m_newRows[path.front()]);
            root = transcript().list().cellOf(m_newRows[path.front()]);
            path.removeFirst();
        }
        while (root && path.size() > 1) {
            const QList<RecyclingList *> lists = listsOf(root, listBesides(root));
            if (path[0] >= lists.size())
                return nullptr;
            RecyclingList &list = *lists[path[0]];
            const QList<RowId> rows = rowsOf(list);
            if (path[1] >= rows.size())
                return nullptr;
            list.showRowNow(rows[path[1]]);
            root = list.cellOf(rows[path[1]]);
            path.remove(0, 2);
        }
        if (!root)
            return nullptr;
        const QList<QWidget *> controls = controlsOf(root);
        return path.front() < controls.size() ? controls[path.front()] : nullptr;
    }

    /// What a tap came to.
    struct Outcome {
        QStringList effects;  ///< What changed; empty when nothing did.
        QString landing;      ///< What the tap landed on, when it was not the control.
        bool isReached = true;
    };

    /// Taps the control as a customer would, the pointer resting on it first, and says what changed.
    Outcome tap(QWidget *view)
    {
        const QPointer<QWidget> target = view;
        const QPoint point = view->rect().center();
        scrollIntoView(view, point);
        pumpEvents();
        // The pointer rests over the control before it is pressed, so that its hovered look is no answer to the tap.
        QTest::mouseMove(window->windowHandle(), view->mapTo(window.get(), point));
        const Steady before = steady();
        if (!target)
            return {.effects = {}, .landing = "it went away before the tap", .isReached = false};
        Outcome outcome;
        QWidget *hit = window->childAt(target->mapTo(window.get(), point));
        if (hit != target && !target->isAncestorOf(hit)) {
            outcome.landing = hit ? describe(hit) : QString("nothing");
            // A row of the transcript under a sheet or overlay of its reply cannot be reached, as it should not be.
            if (QWidget *cover = openedAround(hit); cover && transcript().isAncestorOf(target))
                return {.effects = {}, .landing = describe(cover) + ", which the reply opened", .isReached = false};
        }
        click(target);
        advance(500ms);  // A sheet slides, a menu goes before the send.
        waitForAnswers();
        advance(500ms);  // The bubble follows.
        waitForAnswers();
        outcome.effects = changes(before, observe());
        if (outcome.effects.isEmpty()) {
            // A second look before calling it dead, for a machine that is slow today.
            advance(1s);
            waitForAnswers();
            pumpFor(100ms);
            outcome.effects = changes(before, observe());
        }
        return outcome;
    }

    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();

private:
    struct Found {
        QPointer<QWidget> view;
        QString name;
        Path path;
        /// The lists around it and its rows in them, which name a row for as long as it lives, whichever cell shows it.
        QList<std::pair<QPointer<RecyclingList>, RowId>> rows;

        bool isSameAs(const Found &other) const
        {
            if (rows.size() != other.rows.size())
                return false;
            for (qsizetype step = 0; step < rows.size(); ++step) {
                if (!rows[step].first || rows[step] != other.rows[step])
                    return false;
            }
            return rows.isEmpty() ? view && view == other.view && name == other.name : path.last() == other.path.last();
        }
    };

    QList<RowId> m_newRows;                    ///< The rows that the sample brought, in the chat as it is now.
    QList<QPointer<QWidget>> m_widgetsBefore;  ///< Every view of the window before the sample came.

    /// The outermost view around this one that came with the sample, or null.
    QWidget *openedAround(QWidget *view) const
    {
        QWidget *opened = nullptr;
        for (QWidget *around = view; around && around != window.get(); around = around->parentWidget()) {
            if (!m_widgetsBefore.contains(around))
                opened = around;
        }
        return opened;
    }

    MessageCollectionView &transcript() const { return *chat()->transcript().messageCollectionView(); }

    /// The transcript is walked apart, by its new rows only.
    const RecyclingList *listBesides(const QWidget *root) const
    {
        return root == window.get() && chat() ? &transcript().list() : nullptr;
    }

    QList<Found> outside() { return walk(window.get(), {}, {}); }

    QList<Found> walk(QWidget *root, const Path &above,
                      const QList<std::pair<QPointer<RecyclingList>, RowId>> &rowsAbove)
    {
        QList<Found> found;
        const QList<QWidget *> controls = controlsOf(root);
        for (qsizetype index = 0; index < controls.size(); ++index)
            found << Found{controls[index], controls[index]->accessibleName(), above + Path{index}, rowsAbove};
        const QList<RecyclingList *> lists = listsOf(root, listBesides(root));
        for (qsizetype listIndex = 0; listIndex < lists.size(); ++listIndex) {
            const QPointer<RecyclingList> list = lists[listIndex];
            const QList<RowId> rows = rowsOf(*list);
            for (qsizetype rowIndex = 0; list && rowIndex < rows.size(); ++rowIndex) {
                list->showRowNow(rows[rowIndex]);
                if (QWidget *cell = list->cellOf(rows[rowIndex]))
                    found << walk(cell, above + Path{listIndex, rowIndex},
                                  rowsAbove + QList{std::pair(list, rows[rowIndex])});
            }
        }
        return found;
    }

    Observation observe()
    {
        Observation seen{
            .requests = std::ranges::count_if(bank->received(),
                                              [](const auto &request) {
                                                  return !request.path.endsWith("/getMsg") &&
                                                         !request.path.endsWith("/checkGetMsg");
                                              }),
            .rows = chat() ? transcript().rows().size() : 0,
            .hostCalls = host->heard.size(),
            .opened = opener->opened.size(),
            .tracked = analytics->tracked.size(),
            .clipboard = QGuiApplication::clipboard()->text(),
            .isChatShown = chat() != nullptr,
            .picture = window->grab().toImage(),
        };
        for (const QWidget *view : visibleViews<QWidget>(window.get())) {
            const auto *button = qobject_cast<const QAbstractButton *>(view);
            seen.screen << QStringList{typeName(view),
                                       QString("%1,%2 %3×%4")
                                           .arg(view->mapTo(window.get(), QPoint()).x())
                                           .arg(view->mapTo(window.get(), QPoint()).y())
                                           .arg(view->width())
                                           .arg(view->height()),
                                       view->accessibleName(),
                                       textOf(view),
                                       view->isEnabled() ? "" : "disabled",
                                       button && button->isChecked() ? "checked" : "",
                                       view->hasFocus() && takesTaps(view) &&
                                               !qobject_cast<const QAbstractButton *>(view)
                                           ? "focus"
                                           : ""}
                               .join('|');
        }
        return seen;
    }

    /// What is there once time no longer changes it, and whether the screen and its picture came to rest: what
    /// keeps moving by itself (an animation, a page that loads) is no answer to a tap.
    struct Steady {
        Observation seen;
        bool isScreenSteady = true;
        bool isPictureSteady = true;
    };
    Steady steady()
    {
        Steady steady{observe()};
        for (int step = 0; step < 4; ++step) {
            advance(500ms);
            waitForAnswers();
            Observation later = observe();
            steady.isScreenSteady = later.screen == steady.seen.screen;
            steady.isPictureSteady = later.picture == steady.seen.picture;
            steady.seen = std::move(later);
            if (steady.isScreenSteady && steady.isPictureSteady)
                break;
        }
        return steady;
    }

    static QStringList changes(const Steady &before, const Observation &after)
    {
        const Observation &was = before.seen;
        QStringList effects;
        const auto note = [&](bool isChanged, const char *what) {
            if (isChanged)
                effects << what;
        };
        note(after.requests != was.requests, "a request to the bank");
        note(after.rows != was.rows, "a row of the transcript");
        note(after.hostCalls != was.hostCalls, "a call to the host");
        note(after.opened != was.opened, "an address opened outside");
        note(after.tracked != was.tracked, "a use reported");
        note(after.clipboard != was.clipboard, "a copied text");
        note(after.isChatShown != was.isChatShown, "the chat closed");
        note(before.isScreenSteady && after.screen != was.screen, "a change on screen");
        note(before.isPictureSteady && after.picture != was.picture, "a change in the picture");
        return effects;
    }
};

TEST_P(TapEverything, EveryControlOfTheReplyAnswersATapInAFreshChat)
{
    QElapsedTimer clock;
    clock.start();
    const QList<Control> controls = freshChatWithSample();
    ASSERT_TRUE(chat()) << "the sample closed the chat";
    QStringList dead;
    QStringList seen;  // What each control did, for the log.
    bool isFresh = true;
    for (const Control &control : controls) {
        if (!control.isEnabled) {
            seen << control.description + ": disabled";
            continue;
        }
        if (!std::exchange(isFresh, false) && freshChatWithSample().size() != controls.size()) {
            ADD_FAILURE() << "The reply brought other controls when it came again, before "
                          << control.description.toStdString();
            continue;
        }
        QWidget *view = find(control);
        if (!view || typeName(view) + view->accessibleName() != control.identity) {
            ADD_FAILURE() << control.description.toStdString() << " is not there when the reply comes again";
            continue;
        }
        const char *why = whyInert({.sample = GetParam(),
                                    .name = view->accessibleName().trimmed(),
                                    .isRow = dynamic_cast<const BaseChatViewCell *>(view) != nullptr,
                                    .hadCaret = view->hasFocus()});
        const Outcome outcome = tap(view);
        if (!outcome.isReached) {
            seen << control.description + ": not reached, under " + outcome.landing;
            continue;
        }
        QString line =
            control.description + ": " + (outcome.effects.isEmpty() ? "nothing" : outcome.effects.join(", "));
        if (!outcome.landing.isEmpty())
            line += " (the tap landed on " + outcome.landing + ")";
        if (outcome.effects.isEmpty() && !why)
            dead << line;
        seen << (outcome.effects.isEmpty() && why ? line + ", as meant: " + why : line);
    }
    EXPECT_THAT(dead, IsEmpty()) << "Tapped in a fresh chat, these did nothing";
    std::cout << "  " << controls.size() << " controls in " << clock.elapsed() << " ms\n";
    for (const QString &line : std::as_const(seen))
        std::cout << "    " << line.toStdString() << '\n';
}

INSTANTIATE_TEST_SUITE_P(
    Replies, TapEverything,
    testing::ValuesIn(bank::SampleReplies::fromFolder(bank::SampleReplies::sourceFolder()).names()),
    [](const testing::TestParamInfo<QString> &info) { return info.param.toStdString(); });

}  // namespace
}  // namespace kivra::test
