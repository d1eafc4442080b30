#pragma once

#include "platform/scheduler.h"
#include "ui/kit/custom_view.h"

namespace kivra {

struct AlertAction {
    QString title;
    Callback handler;
    bool isCancel = false;  ///< Escape chooses it, as it does an only action.
};

/// A question or a notice in a small panel, over a dimmed screen. Any answer removes it.
class Alert : public CustomView {
public:
    static Alert *present(QWidget *over, const QString &title, const QString &message,
                          const QList<AlertAction> &actions);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    Alert(const QString &title, const QString &message, const QList<AlertAction> &actions);

    QLayout *makeButtons();
    void choose(const AlertAction &action);

    QList<AlertAction> m_actions;
};

}  // namespace kivra
