#pragma once

#include <QWidget>

namespace demo {

/// The bank app's first page: a greeting, the customer's accounts, everyday services and the way into the chat.
class HomeScreen : public QWidget {
    Q_OBJECT

public:
    explicit HomeScreen(QWidget *parent = nullptr);

signals:
    void chatRequested();
};

}  // namespace demo
