#pragma once

#include <QWidget>

#include <functional>

namespace demo {

/// The account at the top of the home screen, as the bank gives it now.
struct ShownAccount {
    QString name;     ///< "活期儲蓄存款"
    QString number;   ///< Shown by its last four digits.
    QString balance;  ///< "NT$ 128,450"
};

/// The bank app's first page: a greeting, the customer's accounts, everyday services and the way into the chat.
class HomeScreen : public QWidget {
    Q_OBJECT

public:
    explicit HomeScreen(QWidget *parent = nullptr);

    /// Where the account at the top comes from: asked again each time the screen is drawn, so that it shows what the
    /// customer did in the chat. None shows no account.
    void setAccount(std::function<ShownAccount()> account);

signals:
    void chatRequested();

private:
    std::function<ShownAccount()> m_account;
};

}  // namespace demo
