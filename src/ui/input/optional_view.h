#pragma once

#include "ui/input/reusable_overlay.h"
#include "ui/kit/button.h"

namespace kivra {

/// The six quick services, as tiles on a panel at the bottom. A tile asks for its service, then the overlay closes;
/// a tap anywhere else just closes it.
class OptionalView : public ReusableOverlay {
    Q_OBJECT

public:
    struct Tile {
        QString image;
        QString message;
        QString secondBotIntent;
    };
    static const std::array<Tile, 6> tiles;  ///< Top row left to right, then the bottom row.

    explicit OptionalView(QWidget *parent = nullptr);

    Box *containerView() const { return m_containerView; }
    const QList<Button *> &tileViews() const { return m_tileViews; }

signals:
    /// A tile was chosen: its caption and its two-digit code.
    void requestType(const QString &message, const QString &secondBotIntent);

    /// The overlay closes itself, just before it goes.
    void leaveHandler();

protected:
    void leave() override;

private:
    void choose(const Tile &tile);

    Box *m_containerView;
    QList<Button *> m_tileViews;
};

}  // namespace kivra
