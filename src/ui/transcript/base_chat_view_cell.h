#pragma once

#include "conversation/message.h"
#include "ui/kit/image_view.h"
#include "ui/kit/label.h"
#include "ui/transcript/message_attributes.h"

#include <functional>

namespace kivra {

/// The parts of a row that a tap can land on.
enum class CellPart { avatar, container, background };

/// The bubble of a row: filled green for the customer, white for the others, unless the content brings its own frame.
class MessageContainerView : public Box {
public:
    explicit MessageContainerView(QWidget *parent = nullptr);

    bool hasBubble() const { return m_hasBubble; }
    void setHasBubble(bool hasBubble) { m_hasBubble = hasBubble; }

    void applyMaskStyle(const BaseMessageAttributes &attributes);

private:
    bool m_hasBubble = true;
};

/// What every row shares: the avatar, the bubble and the time below it, placed as the attributes say. A kind of row
/// adds its content to the bubble.
class BaseChatViewCell : public Box {
public:
    explicit BaseChatViewCell(QWidget *parent = nullptr);

    /// Fills the cell for a row, and places its parts.
    void display(const MockMessage &message, const BaseMessageAttributes &attributes);

    /// Called with the part of the row that a tap lands on. Rows whose content takes taps itself have none.
    void setTapHandler(std::function<void(CellPart)> handler) { m_tapHandler = std::move(handler); }

    /// Lets go of the row as the cell leaves the screen, and of all that the row lent it.
    virtual void prepareForReuse();

    /// The part of the row at a point of the cell.
    CellPart partAt(QPoint point) const;

    const MockMessage &message() const { return m_message; }
    const BaseMessageAttributes &attributes() const { return m_attributes; }

    ImageView *avatarView() const { return m_avatarView; }
    MessageContainerView *containerView() const { return m_containerView; }
    Label *messageBottomLabel() const { return m_messageBottomLabel; }

    static constexpr Shadow bubbleShadow{{0, 6}, 20, palette::Effect::card};

protected:
    /// Fills the row's own content. Runs before apply().
    virtual void configure(const MockMessage &message);

    /// Places the row's own content; the shared parts are in place by then.
    virtual void apply(const BaseMessageAttributes &attributes);

    void resizeEvent(QResizeEvent *event) override;

private:
    void layOut(const BaseMessageAttributes &attributes);

    ImageView *m_avatarView;
    Label *m_messageBottomLabel;
    MessageContainerView *m_containerView;
    MockMessage m_message;
    BaseMessageAttributes m_attributes;
    std::function<void(CellPart)> m_tapHandler;
};

}  // namespace kivra
