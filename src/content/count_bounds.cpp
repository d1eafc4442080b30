#include "content/count_bounds.h"

#include "base/console.h"
#include "content/json_walk.h"
#include "content/text_bounds.h"

#include <QJsonArray>

#include <algorithm>
#include <array>
#include <utility>

namespace kivra {

namespace {

/// Each list that a message may hold, by its key, and its bound. One key names lists of several records (`linkList`,
/// `content`): they share it. The bounds are far beyond what any answer of the bank shows, which the sample replies
/// bear out (four rows to a card, twenty points to a trend), and each keeps what a list costs to a few screens.
constexpr std::pair<const char *, qsizetype> listBounds[] = {
    {"content", maximumRowsPerMessage},  // An envelope's rows, and a data list row's columns.
    {"cards", maximumCardsPerRecord},
    {"cTexts", maximumRowsPerCard},
    {"cTexts2", maximumRowsPerCard},
    {"cTextList", maximumPartsPerCardRow},
    {"cAmtList", maximumPartsPerCardRow},
    {"cLinkList", maximumButtonsPerCard},
    {"cImageTexts", maximumRowsPerCard},
    {"fxTexts", maximumRowsPerCard},
    {"leftFxTexts", maximumRowsPerCard},
    {"rightFxTexts", maximumRowsPerCard},
    {"cFundTexts", maximumRowsPerCard},
    {"cParam", 1'000},  // The points of a trend: some three years of days.
    {"linkList", maximumRowsPerMessage},
    {"showTextList", maximumRowsPerMessage},
    {"quickReplayList", maximumRowsPerMessage},
    {"dataList", maximumRowsPerMessage},
    {"dateCards", maximumCardsPerRecord},
    {"countdownCards", maximumCardsPerRecord},
    {"noticeContentList", maximumRowsPerMessage},
    {"menuDataList", maximumRowsPerMessage},
    {"accountList", maximumRowsPerMessage},
    {"accountListID", maximumRowsPerMessage},
    {"accountListTransfer", maximumRowsPerMessage},
    {"accountListCommon", maximumRowsPerMessage},
    {"billContentList", maximumRowsPerMessage},
    {"billList", maximumRowsPerMessage},
    {"consumptionInstallmentList", maximumRowsPerMessage},
    {"itemList", maximumRowsPerMessage},
    {"subItemList", maximumRowsPerMessage},
    {"positionList", maximumRowsPerMessage},
    {"bankList", 1'000},    // Every bank and post office of the country, with room.
    {"cityList", 1'000},    // The cities and counties of the branch picker.
    {"areaList", 1'000},    // Their districts.
    {"branchList", 5'000},  // A bank's branches, of every district.
    {"size", 2},            // A note's width and height.
};

}  // namespace

std::optional<qsizetype> mostElementsUnder(QStringView key)
{
    const auto *found =
        std::ranges::find_if(listBounds, [&](const auto &each) { return key == QLatin1String(each.first); });
    return found == std::end(listBounds) ? std::nullopt : std::optional(found->second);
}

QJsonValue boundedCounts(const QJsonValue &message)
{
    QJsonValue bounded = message;
    // A list is cut before what it holds is looked at: what is left out costs nothing more.
    changeEach(bounded, [](QStringView key, QJsonValue &inner) {
        const std::optional<qsizetype> most = inner.isArray() ? mostElementsUnder(key) : std::nullopt;
        if (!most || inner.toArray().size() <= *most)
            return false;
        const QJsonArray array = inner.toArray();
        console::log(QString("A list of a message (%1) of %2, of which the first %3 are kept and the rest left out.")
                         .arg(key)
                         .arg(array.size())
                         .arg(*most));
        QJsonArray kept;
        for (qsizetype index = 0; index < *most; ++index)
            kept.append(array.at(index));
        inner = kept;
        return true;
    });
    return bounded;
}

QJsonValue boundedMessage(const QJsonValue &message)
{
    return boundedTexts(boundedCounts(message));
}

}  // namespace kivra
