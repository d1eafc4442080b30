#pragma once

#include "base/common_intent_type.h"
#include "ui/input/reusable_overlay.h"
#include "ui/kit/button.h"

#include <array>

namespace kivra {

/// A short list of common requests that drops down below the navigation bar. A choice hands over its intent and
/// closes the list; a tap beside it closes it without a choice.
class OptionListView : public ReusableOverlay {
    Q_OBJECT

public:
    struct Option {
        CommonIntentType intent;
        QString icon;
        QString title;
    };
    static const std::array<Option, 2> commonIntents;

    static constexpr int cellHeight = 58;
    static constexpr Duration deselectDelay = 500ms;

    explicit OptionListView(QWidget *parent = nullptr);

    Box *optionsTableView() const { return m_optionsTableView; }
    const QList<Button *> &rows() const { return m_rows; }

    /// The row that shows itself chosen, for a moment after the choice.
    std::optional<int> selectedRow() const;

signals:
    void selectedCommonIntent(CommonIntentType intent);

protected:
    void leave() override { dismiss(); }
    void resizeEvent(QResizeEvent *event) override;

private:
    void choose(int row);

    Box *m_optionsTableView;
    QList<Button *> m_rows;
};

}  // namespace kivra
