/*
 * Plays a customer in the window: for each text it clicks the keyboard button if one shows, types
 * into the focused field, clicks send and waits. Control runs through a chain of single-shot
 * timers, so the event loop stays free for the window to react between steps. The chain ends with
 * finished(), either when no texts are left or when no text field has the focus.
 */
#include "customer_script.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QTest>
#include <QTimer>

#include <cstdio>

namespace demo {

namespace {

constexpr int openingMilliseconds = 4000;  // The choice of keyboard or microphone shows after 3 s.
constexpr int switchMilliseconds = 700;
constexpr int typingMilliseconds = 400;
// A fixed wait, not tied to an answer arriving. One round takes 700 + 400 + 3500 = 4600 ms.
constexpr int answerMilliseconds = 3500;

}  // namespace

CustomerScript::CustomerScript(QWidget *window, QStringList texts, QObject *parent)
    : QObject(parent), m_window(window), m_texts(std::move(texts))
{}

void CustomerScript::start()
{
    // Passing this as the context cancels the call if the script is destroyed first.
    QTimer::singleShot(openingMilliseconds, this, &CustomerScript::next);
}

void CustomerScript::next()
{
    if (m_texts.isEmpty() || !m_window) {
        emit finished();
        return;
    }
    // When no such button is visible, the script goes straight on to the focused field.
    if (QWidget *keyboard = findVisible("鍵盤輸入"))
        click(keyboard);
    QTimer::singleShot(switchMilliseconds, this, [this] {
        QWidget *field = m_window->focusWidget();
        if (!field || !field->testAttribute(Qt::WA_InputMethodEnabled)) {
            std::fprintf(stderr, "kivra-demo: --say found no text field to type into (focus: %s)\n",
                         field ? field->metaObject()->className() : "none");
            emit finished();
            return;
        }
        // Taken only once a field is found, so each text is used once and the list shrinks towards
        // the end condition in next().
        const QString text = m_texts.takeFirst();
        std::fprintf(stderr, "kivra-demo: the customer says 「%s」\n", qPrintable(text));
        // Commits the whole text at once, as an input method does, so Chinese needs no key events.
        QInputMethodEvent typing;
        typing.setCommitString(text);
        QApplication::sendEvent(field, &typing);
        QTimer::singleShot(typingMilliseconds, this, [this] {
            if (QWidget *send = findVisible("傳送"))
                click(send);
            QTimer::singleShot(answerMilliseconds, this, &CustomerScript::next);
        });
    });
}

QWidget *CustomerScript::findVisible(const QString &accessibleName) const
{
    const QList<QWidget *> views = m_window->findChildren<QWidget *>();
    // Searched from the back, because later siblings lie above earlier ones: of several views with
    // the same name, the last is chosen.
    for (auto view = views.rbegin(); view != views.rend(); ++view) {
        if ((*view)->accessibleName() == accessibleName && (*view)->isVisible() && (*view)->isEnabled())
            return *view;
    }
    return nullptr;
}

void CustomerScript::click(QWidget *view)
{
    // Through the window, as a real click arrives, so that a covered view is not reached.
    QTest::mouseClick(view->window()->windowHandle(), Qt::LeftButton, {},
                      view->mapTo(view->window(), view->rect().center()));
}

}  // namespace demo
