#pragma once

#include "ui/kit/button.h"
#include "ui/kit/label.h"

namespace kivra {

/// A pill-shaped button with a title, a fill colour and a tap handler.
class OvalButtonView : public Button {
public:
    explicit OvalButtonView(QWidget *parent = nullptr);

    /// Styles the button. However often it is configured, a tap reports once, to the handler set last.
    void config(const QString &title, const QColor &backgroundColor, int tag, int cornerRadius);

    int tag() const { return m_tag; }

    /// Called with the button on every tap.
    std::function<void(OvalButtonView *)> buttonClicked;

private:
    int m_tag = 0;
};

/// A cell of a list that carries one pill, at the top left, at the size that the list gives it.
class OvalButtonCell : public Box {
public:
    explicit OvalButtonCell(QWidget *parent = nullptr);

    OvalButtonView *ovalButtonView() const { return m_ovalButtonView; }

    /// The button's tag becomes the row.
    void config(const QString &title, const QColor &backgroundColor, int cornerRadius, int row);
    void setButtonSize(QSize size);

    /// The cell's own tap handler; it may be set before or after config().
    std::function<void(OvalButtonView *)> buttonClicked;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    OvalButtonView *m_ovalButtonView;
    QSize m_buttonSize;
};

/// A full-width suggestion, with the part that matches what was typed in a heavier weight, over a thin line.
class AutoCompleteCollectionViewCell : public Button {
public:
    explicit AutoCompleteCollectionViewCell(QWidget *parent = nullptr);

    void config(const QString &title, const QString &keyword);

    /// Called with the whole suggestion when the row is tapped.
    std::function<void(const QString &)> contentClickHandler;

    const Label &titleLabel() const { return *m_titleLabel; }

private:
    Label *m_titleLabel;
};

}  // namespace kivra
