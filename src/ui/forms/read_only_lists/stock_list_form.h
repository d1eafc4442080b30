#pragma once

#include "ui/forms/form_controller.h"

namespace kivra {

/// A list of stocks that sorts by any of its columns (`PopularStock`): a row can be marked, and the sheet is left by
/// its close button.
class StockListForm : public FormController {
    Q_OBJECT

public:
    explicit StockListForm(ViewType viewType);

    FormChrome chrome() const override;
    void buildRows(QVBoxLayout *rows, QWidget *table) override;
    std::optional<FormAnswer> submit() override { return std::nullopt; }
    std::optional<FormAnswer> close(CloseButton) override { return FormAnswer::plainClose(); }

    /// The first column's text of each row, in the order shown.
    QStringList shownNames() const;
    /// Sorts as a tap on the header's column does.
    void sortBy(int column);

private:
    bool hasQuantity() const;
    void rebuild();

    QList<DorvelDataList> m_rows;
    int m_sortColumn = -1;
    bool m_isIncrease = true;
    QString m_chosenKey;
    QVBoxLayout *m_layout = nullptr;
};

/// The stock lists, sorted by a tapped column.
extern const FormFamily stockListsFamily;

}  // namespace kivra
