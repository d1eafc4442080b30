/*
 * Shows a form over its parent as a sheet: a dimmed cover and a panel that slides up from the
 * bottom edge. The controller builds the rows and describes the chrome; applyChrome() copies that
 * description into the widgets, and panelGeometry() works out the panel's place from it. A press
 * or key goes through submitPressed() or closePressed() to the controller, and the answer it gives
 * leaves through deliver(), which lets nothing follow a final one. An answer does not remove the
 * sheet: that takes a call of dismiss(), which slides the panel out and deletes the sheet.
 */
#include "ui/forms/custom_table_view.h"

#include "base/console.h"
#include "ui/kit/animation.h"
#include "ui/kit/button.h"
#include "ui/kit/label.h"
#include "ui/kit/scroll_view.h"
#include "ui/kit/stack.h"

#include <QBoxLayout>
#include <QKeyEvent>

namespace kivra {

namespace {
constexpr int panelCornerRadius = 24;
constexpr Duration slideDuration = 300ms;
constexpr Duration dimDuration = 200ms;

Button *bottomButton(const QString &title, const ButtonLook &enabled)
{
    auto *button = new Button(title);
    button->setTitleFont(fonts::bodyM());
    button->setCornerRadius(6);
    button->setLook(enabled);
    button->setDisabledLook({palette::white, palette::Contents::disable});
    button->setFixedHeight(Button::largeHeight);
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}
}  // namespace

CustomTableView *CustomTableView::open(QWidget *parent, ViewType viewType, FormServices *services)
{
    // Read before viewType is moved from on the next line, as the message below still needs it.
    const FormKind kind = viewType.kind;
    std::unique_ptr<FormController> controller = formControllerFor(std::move(viewType));
    if (!controller) {
        const std::string_view name = formKindName(kind);
        console::log("The form " + QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())) +
                     " cannot be shown here: no family of forms shows it");
        return nullptr;
    }
    // The services must be in place before the constructor runs, because it already calls the
    // controller to build the rows and give the chrome.
    controller->setServices(services);
    return new CustomTableView(parent, std::move(controller));
}

CustomTableView *CustomTableView::open(QWidget *parent, FormKind form, const DorvelContent &record,
                                       FormServices *services)
{
    return open(parent, ViewType::of(form, record), services);
}

// The order matters: the widgets are made, the controller fills them, its signals are connected,
// and only then does applyChrome() give them texts and heights, from which present() measures the
// panel.
CustomTableView::CustomTableView(QWidget *parent, std::unique_ptr<FormController> controller)
    : Box(parent),
      m_controller(std::move(controller)),
      m_grayView(new Box(palette::Other::black40, 0, this)),
      m_listView(new Box(palette::white, 0, this)),
      m_titleLabel(new Label({}, fonts::bodyL())),
      m_closeBtn(Button::withImage("cross", "關閉")),
      m_table(new ContentScrollView(Qt::Vertical)),
      m_bottomView(new Box(palette::white)),
      m_noticeLabel(paragraph({}, fonts::body2L())),
      m_remindLabel(paragraph({}, fonts::body2L())),
      m_bottomLeftBtn(bottomButton({}, {palette::Text::primary, palette::clear, palette::Contents::disable})),
      m_bottomBtn(bottomButton("送出", {palette::Text::primary, palette::Contents::green1}))
{
    setAccessibleName("表單");
    setFocusPolicy(Qt::StrongFocus);
    m_listView->round(topCorners, panelCornerRadius);

    auto *titleRow = new QWidget;
    titleRow->setFixedHeight(CustomTableLayout::titleHeight);
    auto *titleLayout = new QHBoxLayout(titleRow);
    titleLayout->setContentsMargins(8, 0, 8, 0);
    m_titleLabel->setAlignment(Qt::AlignCenter);
    m_closeBtn->setFixedSize(CustomTableLayout::titleHeight, CustomTableLayout::titleHeight);
    m_closeBtn->setFocusPolicy(Qt::StrongFocus);
    QSizePolicy keepsItsPlace = m_closeBtn->sizePolicy();
    keepsItsPlace.setRetainSizeWhenHidden(true);  // The title stays centred without the button.
    m_closeBtn->setSizePolicy(keepsItsPlace);
    // An empty stretch as wide as the close button balances it on the other side, so the title is
    // centred in the whole row.
    titleLayout->addSpacing(CustomTableLayout::titleHeight);
    titleLayout->addWidget(m_titleLabel, 1);
    titleLayout->addWidget(m_closeBtn);
    auto *titleLine = new Box(palette::Contents::bgGray);
    titleLine->setFixedHeight(1);

    m_bottomView->setShadow(Shadow{{0, -8}, 24, palette::Effect::buttomContainer});
    auto *bottomLayout = new QVBoxLayout(m_bottomView);
    bottomLayout->setContentsMargins(24, 16, 24, 16);
    bottomLayout->setSpacing(8);
    bottomLayout->addWidget(m_noticeLabel);
    bottomLayout->addWidget(m_remindLabel);
    // The bottom area has a fixed height, so the stretch takes what is left over and keeps the
    // row, the warning and the buttons at its lower edge.
    bottomLayout->addStretch();
    m_warningLabel = paragraph({}, fonts::bodyR(), palette::Text::error);
    if (QWidget *row = m_controller->buildBottomRow()) {
        bottomLayout->addWidget(row);
        // The warning under a check box comes and goes with it: its room stays, so that nothing moves, and the
        // margins leave it that room.
        QSizePolicy keepsRoom = m_warningLabel->sizePolicy();
        keepsRoom.setRetainSizeWhenHidden(true);
        m_warningLabel->setSizePolicy(keepsRoom);
        m_warningLabel->setMinimumHeight(fonts::lineHeight(fonts::bodyR()));
        // The top and bottom margins go from 16 to 8 each, which gives 16 back to the warning's
        // line.
        bottomLayout->setContentsMargins(24, 8, 24, 8);
    }
    bottomLayout->addWidget(m_warningLabel);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(16);
    buttons->addWidget(m_bottomLeftBtn, 1);
    buttons->addWidget(m_bottomBtn, 1);
    bottomLayout->addLayout(buttons);

    auto *panel = new QVBoxLayout(m_listView);
    panel->setContentsMargins(0, 0, 0, 0);
    panel->setSpacing(0);
    panel->addWidget(titleRow);
    panel->addWidget(titleLine);
    panel->addWidget(m_table);
    panel->addWidget(m_bottomView);

    auto *rows = new QVBoxLayout(m_table->content());
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    // The controller adds its rows before the stretch, so rows shorter than the table stay
    // together at its top.
    m_controller->buildRows(rows, m_table->content());
    rows->addStretch();
    m_controller->tableReady(m_table);

    m_closeBtn->addTouchUpInside([this] { closePressed(CloseButton::close); });
    m_bottomLeftBtn->addTouchUpInside([this] { closePressed(CloseButton::left); });
    m_bottomBtn->addTouchUpInside([this] { submitPressed(); });
    // Connected only after the rows are built: a change signalled while building is not heard
    // here, but the applyChrome() at the end of the constructor picks it up.
    connect(m_controller.get(), &FormController::chromeChanged, this, &CustomTableView::applyChrome);
    connect(m_controller.get(), &FormController::answerReady, this, &CustomTableView::deliver);

    // Reading order: the rows, then the buttons, then the close button of the title row.
    QList<QWidget *> order = m_table->content()->findChildren<QWidget *>() + m_bottomView->findChildren<QWidget *>();
    // The two buttons are also children of the bottom area. They are taken out here and added
    // again below, so that each stands once in the chain and after every field.
    order.removeIf([this](QWidget *view) {
        return !(view->focusPolicy() & Qt::TabFocus) || view == m_bottomLeftBtn || view == m_bottomBtn;
    });
    order << m_bottomLeftBtn << m_bottomBtn << m_closeBtn;
    // Links neighbours in pairs: fields A and B give A to B, B to the left button, and so on to
    // the close button.
    for (qsizetype index = 1; index < order.size(); ++index)
        setTabOrder(order[index - 1], order[index]);

    // Must come before present(), which places the panel by the heights held in m_chrome.
    applyChrome();
    present();
}

// Passes over fields that are disabled or hidden within the sheet. Null when there is none, and
// present() then gives the focus to the sheet itself, so that Escape and Enter still arrive.
QWidget *CustomTableView::firstField() const
{
    // The first field of the rows, else a row of the bottom area such as a check box.
    for (QWidget *view : m_table->content()->findChildren<QWidget *>() + m_bottomView->findChildren<QWidget *>()) {
        if (view == m_bottomLeftBtn || view == m_bottomBtn)
            continue;
        if ((view->focusPolicy() & Qt::TabFocus) && view->isEnabled() && view->isVisibleTo(this))
            return view;
    }
    return nullptr;
}

CustomTableView::~CustomTableView() = default;

// Asks the controller for its whole chrome and sets every part anew, so it can be called after any
// change. A button without a title is hidden, and so is a label without text.
void CustomTableView::applyChrome()
{
    m_chrome = m_controller->chrome();
    m_titleLabel->setText(m_chrome.title);
    m_titleLabel->setAccessibleName(m_chrome.title);
    m_closeBtn->setVisible(m_chrome.showsClose);
    m_bottomBtn->setVisible(m_chrome.submitTitle.has_value());
    m_bottomBtn->setTitle(m_chrome.submitTitle.value_or(QString()));
    m_bottomBtn->setAccessibleName(m_chrome.submitTitle.value_or(QString()));
    m_bottomBtn->setEnabled(m_chrome.submitEnabled);
    m_bottomLeftBtn->setVisible(m_chrome.leftTitle.has_value());
    m_bottomLeftBtn->setTitle(m_chrome.leftTitle.value_or(QString()));
    m_bottomLeftBtn->setAccessibleName(m_chrome.leftTitle.value_or(QString()));
    m_noticeLabel->setText(m_chrome.notice);
    m_noticeLabel->setVisible(!m_chrome.notice.isEmpty());
    m_remindLabel->setText(m_chrome.remind);
    m_remindLabel->setVisible(!m_chrome.remind.isEmpty());
    m_warningLabel->setText(m_chrome.warning);
    m_warningLabel->setVisible(!m_chrome.warning.isEmpty());
    // A height of 0 stands for a form without a bottom area.
    m_bottomView->setVisible(m_chrome.bottomHeight > 0);
    m_bottomView->setFixedHeight(m_chrome.bottomHeight);
    m_table->setFixedHeight(qRound(m_chrome.tableHeight));
    // While the panel slides, its geometry belongs to the animation. A change of height on the way
    // in is made up for when the slide ends.
    if (!m_isLeaving && !m_isArriving)
        m_listView->setGeometry(panelGeometry());
}

QRect CustomTableView::panelGeometry() const
{
    // The sum of the title row, its line of 1, the table and the bottom area. In a sheet 800 high,
    // parts that add up to 600 put the panel's top at 200, so it rests on the bottom edge.
    const int height = CustomTableLayout::titleHeight + 1 + qRound(m_chrome.tableHeight) + m_chrome.bottomHeight;
    return {0, this->height() - height, width(), height};
}

void CustomTableView::present()
{
    // Set first, because sizing and showing the sheet can reach applyChrome() through
    // resizeEvent(), which must not put the panel in its final place yet.
    m_isArriving = true;
    setFullConstraints(this, parentWidget())->activate();  // It follows the screen as the window changes.
    m_grayView->setGeometry(rect());
    m_grayView->hide();
    const QRect target = panelGeometry();
    // Starts one panel height lower: a panel meant for 200 to 800 begins at 800, just out of
    // sight.
    m_listView->setGeometry(target.translated(0, target.height()));
    show();
    raise();
    // The cover stays hidden through the slide and fades in once the panel has arrived.
    animateGeometry(m_listView, target, slideDuration, [this] {
        m_isArriving = false;
        if (!m_isLeaving)
            m_listView->setGeometry(panelGeometry());  // The chrome may have changed on the way.
        animateOpacity(m_grayView, 1, dimDuration);
        m_listView->raise();
    });
    m_grayView->stackUnder(m_listView);
    if (QWidget *first = firstField())
        first->setFocus(Qt::TabFocusReason);
    else
        setFocus();
}

// A second call while the sheet is leaving does nothing, and its completion is never run.
void CustomTableView::dismiss(Callback completion)
{
    if (m_isLeaving)
        return;
    m_isLeaving = true;
    // It keeps the focus and covers the chat through its slide, so that neither a key nor a second tap meant for the
    // sheet reaches what lies beneath.
    setFocus();
    m_listView->setEnabled(false);
    // Measured from where the panel is now, so it also works in the middle of the slide in: in a
    // sheet 800 high, a panel whose top is at 200 moves down by 600.
    const QRect away = m_listView->geometry().translated(0, height() - m_listView->y());
    animateOpacity(m_grayView, 0, slideDuration);
    // Each sheet removes itself when its own slide ends, so a sheet that has since replaced it stays.
    animateGeometry(m_listView, away, slideDuration, [this, completion = std::move(completion)] {
        // The parent gets the focus only if the sheet still holds it, so a widget that has taken
        // it meanwhile keeps it.
        if (hasFocus() && parentWidget())
            parentWidget()->setFocus();
        hide();
        // The deletion waits for the event loop, so the sheet still exists while the completion
        // runs.
        deleteLater();
        if (completion)
            completion();
    });
}

void CustomTableView::resizeEvent(QResizeEvent *event)
{
    Box::resizeEvent(event);
    m_grayView->setGeometry(rect());
    // The controller adapts to the new screen first, so that the chrome read next already has the
    // new heights.
    m_controller->screenChanged();
    applyChrome();  // Its heights follow the screen's.
}

// True when the title row or the bottom area offers a way out. Escape does no more than those
// buttons could.
bool CustomTableView::canClose() const
{
    return m_chrome.showsClose || m_chrome.leftTitle.has_value();
}

void CustomTableView::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        if (canClose())
            closePressed(m_chrome.showsClose ? CloseButton::close : CloseButton::left);
        // Escape ends here even when the form cannot be closed, so it does not go on to the
        // parent.
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter counts as a press of the submit button only while that button could be pressed.
        // Otherwise it is swallowed.
        if (m_bottomBtn->isVisible() && m_bottomBtn->isEnabled())
            submitPressed();
        return;
    default:
        Box::keyPressEvent(event);
    }
}

bool CustomTableView::event(QEvent *event)
{
    // Accepting the event keeps it from being passed on to the parent beneath.
    if (m_isLeaving && (event->isPointerEvent() || event->type() == QEvent::Wheel)) {
        event->accept();
        return true;
    }
    return Box::event(event);
}

void CustomTableView::mousePressEvent(QMouseEvent *event)
{
    // A tap beside the fields ends editing, as on a phone.
    if (QWidget *focused = focusWidget(); focused && focused != this)
        setFocus();
    Box::mousePressEvent(event);
}

// Both the button and Enter come here, so the state is checked again. Without an answer the form
// stays open, and the chrome is read again because the attempt may have changed it, for example by
// a warning.
void CustomTableView::submitPressed()
{
    if (m_hasFinalAnswer || m_isLeaving || !m_bottomBtn->isEnabled())
        return;
    if (std::optional<FormAnswer> answer = m_controller->submit())
        deliver(*answer);
    else
        applyChrome();
}

// Works as submitPressed() does, and tells the controller which of the two buttons was meant.
void CustomTableView::closePressed(CloseButton button)
{
    if (m_hasFinalAnswer || m_isLeaving)
        return;
    if (std::optional<FormAnswer> answer = m_controller->close(button))
        deliver(*answer);
    else
        applyChrome();
}

// The controller can also come here through answerReady, without a press, so the checks of the two
// press methods are repeated. The flag is set before the signal, so a slot that causes another
// answer cannot send a second final one.
void CustomTableView::deliver(const FormAnswer &answer)
{
    if (m_hasFinalAnswer || m_isLeaving)
        return;
    // An answer that leaves the sheet open may be followed by another; every other one is the last.
    if (answer.road != FormAnswer::Road::sendAtOnce)
        m_hasFinalAnswer = true;
    emit answered(answer);
}

}  // namespace kivra
