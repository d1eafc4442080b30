#include "ui/kit/navigation_controller.h"

#include "ui/kit/button.h"
#include "ui/kit/label.h"
#include "ui/kit/screen.h"
#include "ui/kit/stack.h"

#include <QApplication>
#include <QPainter>

#include <cmath>

namespace kivra {

namespace {

constexpr Duration slideDuration = 350ms;
constexpr QColor backdrop = palette::rgb(0xDDE3E0);

}  // namespace

Page::Page(QWidget *parent) : Box(palette::Contents::window, 0, parent)
{
    setFocusPolicy(Qt::ClickFocus);
}

NavigationController *Page::navigationController() const
{
    for (QWidget *ancestor = parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        if (auto *controller = qobject_cast<NavigationController *>(ancestor))
            return controller;
    }
    return nullptr;
}

NavigationController::NavigationController(Page *root) : m_screen(new Box(palette::Contents::window, 0, this))
{
    setLayoutDirection(Qt::LeftToRight);
    m_screen->resize(screen::size());
    push(root);
}

NavigationController::~NavigationController()
{
    // The host's window may be destroyed with the chat still in it.
    if (isPresented()) {
        for (const Entry &entry : std::as_const(m_stack)) {
            if (entry.isLoaded)
                entry.page->viewWillClose();
        }
    }
    for (const Callback &completion : std::as_const(m_dismissCompletions))
        defer(qApp, completion);
}

void NavigationController::present(QWidget *window)
{
    if (m_state != State::fresh)
        return;
    m_state = State::presented;
    screen::adopt(window->size());
    showOver(window);
    layOut();
    showTopPage();
    // Its first frame already shows it coming in, two frames along, which is as far as the first row of the chat
    // must come to be whole on screen: from nothing, that frame would be spent on an empty backdrop.
    slide(0, 1, 2 * frameInterval, [this] {
        if (isPresented())
            topPage()->viewDidAppear();
    });
}

void NavigationController::dismiss(Callback completion)
{
    if (completion)
        m_dismissCompletions << std::move(completion);
    const State previous = std::exchange(m_state, State::dismissed);
    if (previous == State::dismissed)
        return;
    if (previous == State::presented) {
        topPage()->viewWillDisappear();
        for (const Entry &entry : QList(m_stack)) {
            if (entry.isLoaded)
                entry.page->viewWillClose();
        }
    }
    setInteractive(m_screen, false);
    slide(m_shownShare, 0, 0ms, [this] {
        remove();
        runDismissCompletions();
    });
}

void NavigationController::push(Page *page, const Callback &completion)
{
    if (isPresented())
        topPage()->viewWillDisappear();
    QWidget *covered = m_stack.isEmpty() ? nullptr : m_stack.last().frame;
    auto *frame = new Box(palette::Contents::window, 0, m_screen);
    frame->setLayout(column({makeBar(*page), {page, 1}}));
    frame->layout()->setSizeConstraint(QLayout::SetNoConstraint);
    frame->setGeometry(m_screen->rect().translated(m_screen->width(), 0));
    m_stack.append({page, frame});
    if (isPresented())
        showTopPage();

    animateGeometry(frame, m_screen->rect(), isPresented() ? standardDuration : 0ms, [=, this] {
        if (covered && topPage() == page)
            covered->hide();
        if (isPresented() && topPage() == page)
            page->viewDidAppear();
        if (completion)
            completion();
    });
}

void NavigationController::pop()
{
    if (m_stack.size() < 2 || !isPresented())
        return;
    const Entry leaving = m_stack.takeLast();
    leaving.page->viewWillDisappear();
    leaving.page->viewWillClose();
    setInteractive(leaving.frame, false);
    showTopPage();
    animateGeometry(leaving.frame, m_screen->rect().translated(m_screen->width(), 0), standardDuration,
                    [this, leaving] {
                        removeFromSuperview(leaving.frame);
                        if (isPresented())
                            topPage()->viewDidAppear();
                    });
}

void NavigationController::resizeEvent(QResizeEvent *)
{
    // The chat follows the host's window for as long as it is shown.
    if (m_state == State::presented)
        screen::adopt(size());
    layOut();
}

void NavigationController::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QColor color = backdrop;
    color.setAlphaF(static_cast<float>(m_shownShare));
    for (const QRect &side : QRegion(rect()) - m_screen->geometry())
        fillRect(painter, side, color);
}

QWidget *NavigationController::makeBar(Page &page)
{
    Page::NavigationItem item = page.navigationItem();
    if (!item.titleView)
        item.titleView = (new Label(item.title, fonts::h3()))->setAlignment(Qt::AlignHCenter);
    if (!item.leftView && !m_stack.isEmpty()) {
        item.leftView = Button::withImage("arrow_black_left", "返回")->addTouchUpInside([this] { pop(); });
        item.leftView->setFixedSize(barHeight, barHeight);
    }

    // Both sides take the same width, which keeps the title in the middle.
    const auto side = [](QBoxLayout *layout) {
        auto *view = new QWidget;
        view->setLayout(layout);
        view->setFixedWidth(72);
        return view;
    };
    auto *bar = new Box(palette::Contents::window);
    bar->setFixedHeight(barHeight);
    bar->setLayout(
        row({side(row({item.leftView, stretch()})), {item.titleView, 1}, side(row({stretch(), item.rightView}))},
            {.margins = {4, 0, 4, 0}}));
    return bar;
}

void NavigationController::showTopPage()
{
    Entry &top = m_stack.last();
    Page *page = top.page;
    top.frame->show();
    page->setFocus();
    if (!std::exchange(top.isLoaded, true))
        page->viewDidLoad();
}

void NavigationController::layOut()
{
    const QSize size = screen::size().boundedTo(this->size());
    const int top = qRound(std::lerp(height(), (height() - size.height()) / 2.0, m_shownShare));
    const bool isResized = size != m_screen->size();
    m_screen->setGeometry({QPoint((width() - size.width()) / 2, top), size});
    for (const Entry &entry : QList(m_stack)) {
        if (isResized)
            animateGeometry(entry.frame, m_screen->rect(), 0ms);
    }
    update();
}

void NavigationController::slide(double from, double to, Duration ahead, Callback completion)
{
    m_slide.start(
        slideDuration,
        [this, from, to](double progress) {
            m_shownShare = std::lerp(from, to, progress);
            layOut();
        },
        std::move(completion), QEasingCurve::OutCubic, ahead);
}

void NavigationController::runDismissCompletions()
{
    for (const Callback &completion : std::exchange(m_dismissCompletions, {}))
        completion();
}

}  // namespace kivra
