#pragma once

#include "base/json.h"

namespace kivra {

/// One choice of a drop-down list.
struct DorvelBasicDataItemListProtocol {
    std::optional<QString> title;  ///< What is shown.
    std::optional<QString> value;  ///< The answer that it stands for.
};

/// The questions, choices and preset answers of the form that opens a trust account.
struct DorvelBasicData {
    /// A third-level choice.
    struct PositionListModel : DorvelBasicDataItemListProtocol {
        KIVRA_JSON(title, value)
    };

    /// A second-level choice.
    struct SubItemListModel : DorvelBasicDataItemListProtocol {
        std::optional<QList<PositionListModel>> positionList;
        KIVRA_JSON(title, value, positionList)
    };

    /// A first-level choice.
    struct ItemListModel : DorvelBasicDataItemListProtocol {
        std::optional<QList<SubItemListModel>> subItemList;
        KIVRA_JSON(title, value, subItemList)
    };

    /// A free-text entry beside the choices.
    struct DataOtherModel {
        std::optional<QString> displayLabel;  ///< Its placeholder.
        std::optional<QString> value;
        KIVRA_JSON(displayLabel, value)
    };

    /// One question.
    struct TypeModel {
        std::optional<QString> labelTitle;
        std::optional<QList<ItemListModel>> itemList;
        std::optional<QString> value;   ///< The preset answer.
        std::optional<QString> values;  ///< The preset answers of a multiple choice, joined by commas.
        std::optional<DataOtherModel> other;
        KIVRA_JSON(labelTitle, itemList, value, values, other)
    };

    std::optional<QString> basicTitle;
    std::optional<TypeModel> industry;  ///< Its choices hold those of `position` too.
    std::optional<TypeModel> position;
    std::optional<TypeModel> company;
    std::optional<TypeModel> yearIncome;
    std::optional<TypeModel> fundsSource;
    KIVRA_JSON(basicTitle, industry, position, company, yearIncome, fundsSource)
};

}  // namespace kivra
