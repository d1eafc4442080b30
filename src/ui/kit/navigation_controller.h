#pragma once

#include "ui/kit/animation.h"
#include "ui/kit/custom_view.h"

#include <QPointer>

namespace kivra {

class NavigationController;

/// One page of a navigation controller.
class Page : public Box {
    Q_OBJECT

public:
    /// What the bar shows for a page. The page's own views are given to the bar, which deletes them with the page.
    struct NavigationItem {
        QString title;
        QWidget *titleView = nullptr;  ///< In place of the title.
        QWidget *leftView = nullptr;   ///< In place of the back button.
        QWidget *rightView = nullptr;
    };

    explicit Page(QWidget *parent = nullptr);

    /// Null until the page is pushed.
    NavigationController *navigationController() const;

    /// Asked once, when the page is pushed.
    virtual NavigationItem navigationItem() { return {}; }

    /// Once, just before the page is first shown.
    virtual void viewDidLoad() {}
    virtual void viewDidAppear() {}

    /// Another page is about to cover it, or it is leaving.
    virtual void viewWillDisappear() {}

    /// It is leaving for good: popped, or dismissed with its controller. It is deleted after the slide.
    virtual void viewWillClose() {}
};

/// A stack of pages under a bar, presented over the whole of a window with the pages centred in phone proportions.
class NavigationController : public CustomView {
    Q_OBJECT

public:
    static constexpr int barHeight = 44;

    explicit NavigationController(Page *root);
    ~NavigationController() override;

    /// Slides up over the window. A controller is presented once.
    void present(QWidget *window);

    /// Slides away and deletes itself. The completion always runs, after the slide.
    void dismiss(Callback completion = {});

    /// From present() until dismiss().
    bool isPresented() const { return m_state == State::presented; }
    /// While it slides in or away.
    bool isSliding() const { return m_slide.isRunning(); }
    /// Ends a slide that is under way at once, where it was going.
    void finishSlide() { m_slide.finish(); }

    /// Takes the page over. The completion runs after the slide, or at once while the controller is not presented.
    void push(Page *page, const Callback &completion = {});
    void pop();

    Page *topPage() const { return m_stack.last().page; }

    /// The phone-shaped view that holds bar and page: what sheets and overlays lie over.
    QWidget *screenView() const { return m_screen; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    enum class State { fresh, presented, dismissed };
    struct Entry {
        Page *page = nullptr;
        QWidget *frame = nullptr;  ///< Its bar and itself.
        bool isLoaded = false;
    };

    QWidget *makeBar(Page &page);
    void showTopPage();
    void layOut();
    void slide(double from, double to, Duration ahead, Callback completion);
    void runDismissCompletions();

    Box *m_screen;
    QList<Entry> m_stack;
    State m_state = State::fresh;
    double m_shownShare = 0;
    Animation m_slide;
    QList<Callback> m_dismissCompletions;
};

}  // namespace kivra
