#pragma once

#include <QPointer>
#include <QStringList>
#include <QWidget>

namespace demo {

/// Types and sends texts in the chat as a customer would: through the window, with clicks and an input method's
/// committed text, never through the library's insides.
class CustomerScript : public QObject {
    Q_OBJECT

public:
    CustomerScript(QWidget *window, QStringList texts, QObject *parent = nullptr);

    /// Starts once the chat has had time to open.
    void start();

signals:
    void finished();

private:
    void next();
    QWidget *findVisible(const QString &accessibleName) const;
    static void click(QWidget *view);

    QPointer<QWidget> m_window;
    QStringList m_texts;
};

}  // namespace demo
