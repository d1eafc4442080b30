#pragma once

#include "platform/scheduler.h"
#include "ui/forms/form_controller.h"
#include "ui/kit/box.h"

namespace kivra {

class Button;
class ContentScrollView;
class Label;

/// The form sheet: a dimmed cover over the chat, and a panel that slides up with a title row, a table of rows and a
/// bottom area with its buttons. It knows no kind of form: its controller decides what it shows and answers.
///
///     auto *sheet = CustomTableView::open(chatView, ViewType::of(kind, record));
///     connect(sheet, &CustomTableView::answered, this, &ChatScreen::sendFormAnswer);
class CustomTableView : public Box {
    Q_OBJECT

public:
    /// Covers the parent and slides the panel up. Null, with a console line, for a kind that has no form.
    static CustomTableView *open(QWidget *parent, ViewType viewType, FormServices *services = nullptr);
    static CustomTableView *open(QWidget *parent, FormKind form, const DorvelContent &record,
                                 FormServices *services = nullptr);

    CustomTableView(QWidget *parent, std::unique_ptr<FormController> controller);
    ~CustomTableView() override;

    FormController *controller() const { return m_controller.get(); }
    const ViewType &viewType() const { return m_controller->viewType(); }
    bool isLeaving() const { return m_isLeaving; }

    /// Slides the panel away, then deletes the sheet and runs the completion. Meanwhile it still covers the chat and
    /// takes every press, to no effect.
    void dismiss(Callback completion = {});

    Label *titleLabel() const { return m_titleLabel; }
    Button *closeBtn() const { return m_closeBtn; }
    Button *bottomBtn() const { return m_bottomBtn; }
    Button *bottomLeftBtn() const { return m_bottomLeftBtn; }
    QWidget *listView() const { return m_listView; }
    ContentScrollView *accountTableView() const { return m_table; }

signals:
    /// The form's one final answer. The owner then dismisses the sheet, unless the road keeps it.
    void answered(const FormAnswer &answer);

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void present();
    void applyChrome();
    QRect panelGeometry() const;
    void submitPressed();
    void closePressed(CloseButton button);
    void deliver(const FormAnswer &answer);
    bool canClose() const;
    QWidget *firstField() const;

    // First of all, as event() reads it: the children made below tell the sheet of themselves as they are made.
    bool m_isLeaving = false;
    std::unique_ptr<FormController> m_controller;
    Box *m_grayView;
    Box *m_listView;
    Label *m_titleLabel;
    Button *m_closeBtn;
    ContentScrollView *m_table;
    Box *m_bottomView;
    Label *m_noticeLabel;
    Label *m_remindLabel;
    Label *m_warningLabel = nullptr;
    Button *m_bottomLeftBtn;
    Button *m_bottomBtn;
    FormChrome m_chrome;
    bool m_hasFinalAnswer = false;
    bool m_isArriving = false;
};

}  // namespace kivra
