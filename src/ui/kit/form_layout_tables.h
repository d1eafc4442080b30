/// The geometry of the form sheet, in points. What depends on the screen is a function.
#pragma once

#include "ui/kit/layout_tables.h"

#include <kivra/device.h>

#include <QStringList>

namespace kivra {

// Holds the sizes of the form sheets, with a struct for each kind of sheet. The general total is
// 0.9 and the short total 0.55 of the screen's height, less 20 on the devices that iPhoneXsHeight
// singles out. SheetHeights takes title and bottom from such a total and leaves the rest to the
// table, and sheets choose a total and a bottom through its aliases. With 800 points to share, the
// general sheet is 720 high and its table, over the usual bottom, 596.
struct CustomTableLayout {
    static constexpr int titleHeight = 44;
    static constexpr int bottomHeight = 80;
    static constexpr int bottomHaveCheckboxHeight = 129;
    static constexpr int bottomHaveNoticeHeight = 144;
    static constexpr int checkboxHeight = 24;
    static int iPhoneXsHeight() { return device::isDeviceHadHair() ? 20 : 0; }
    static double generalTotalHeight() { return (screen::height() - iPhoneXsHeight()) * 0.9; }
    static double shortTotalHeight() { return (screen::height() - iPhoneXsHeight()) * 0.55; }
    static double tableViewHeight() { return generalTotalHeight() - titleHeight - bottomHeight; }
};

/// The heights of a sheet that is `total()` high: its title, its bottom, and what is left for its table.
template <double (*total)(), int bottomHeight>
struct SheetHeights {
    static constexpr int title = CustomTableLayout::titleHeight;
    static constexpr int bottom = bottomHeight;
    // The total comes in as a function because the screen is not known at compile time, so each
    // call measures anew. A short sheet of 440 leaves 440 - 44 - 80 = 316.
    static double table() { return total() - title - bottom; }
};

template <int bottom>
using GeneralSheetHeights = SheetHeights<CustomTableLayout::generalTotalHeight, bottom>;
using ShortSheetHeights = SheetHeights<CustomTableLayout::shortTotalHeight, CustomTableLayout::bottomHeight>;

// With no bottom, the table gets all but the title: 676 of 720.
struct AnnotationThreeLayout {
    using Height = GeneralSheetHeights<0>;
};

struct ModifyEmailLayout {
    using Height = ShortSheetHeights;
};

struct TransactionLayout {
    using Height = ShortSheetHeights;
};

struct AccountEnterLayout {
    struct Height {
        static constexpr int title = CustomTableLayout::titleHeight;
    };
    struct Text {
        /// The row titles. Direction 1 is money coming into the account, any other is money going out.
        static QStringList textList(qint64 direction, bool picksBankAndBranch)
        {
            // Picking gives three rows and typing two, so index 1 is the branch in one list and
            // the account in the other.
            if (direction == 1)
                return picksBankAndBranch ? QStringList{"選取轉入銀行", "選取轉入分行", "轉入銀行帳號/手機號碼"}
                                          : QStringList{"轉入銀行代號", "轉入銀行帳號/手機號碼"};
            return picksBankAndBranch ? QStringList{"選取轉出銀行", "選取轉出分行", "轉出銀行帳號"}
                                      : QStringList{"轉出銀行代號", "轉出銀行帳號"};
        }
    };
};

struct CreditCardBillLayout {
    struct Height {
        static constexpr int title = CustomTableLayout::titleHeight;
        static constexpr int bottom = 0;
    };
};

struct CreditCardBillPayAccountLayout {
    struct Height {
        static constexpr int header = 72;
    };
};

struct BudgetPlanConsentLayout {
    struct Height {
        static constexpr int header = 58;
    };
    struct EdgeInset {
        static constexpr QMargins webContent = edgeInsets(24, 24, 24, 24);
    };
    struct Width {
        // Follows the web content's insets, so a change to them changes this width too.
        static int table() { return screen::width() - horizontal(EdgeInset::webContent); }
    };
};

struct InstallmentLayout {
    // The header is not taken off in table(): of 720, it still returns 720 - 44 - 144 = 532.
    struct Height : GeneralSheetHeights<CustomTableLayout::bottomHaveNoticeHeight> {
        static constexpr int header = 100;
    };
};

struct AgentComponentLayout {
    // With 800 points to share, the table gets 316 in beginAgentComponent, 596 in
    // endAgentComponent and 396 in sendedRank, which has no bottom.
    struct Height {
        static constexpr int title = CustomTableLayout::titleHeight;
        static constexpr int endTopCell = 150;
        using beginAgentComponent = ShortSheetHeights;
        using endAgentComponent = GeneralSheetHeights<CustomTableLayout::bottomHeight>;
        using sendedRank = SheetHeights<CustomTableLayout::shortTotalHeight, 0>;
    };
};

struct VoiceCommandLayout {
    struct EdgeInsets {
        static constexpr QMargins cell = edgeInsets(13, 16, 17, 9);
        static constexpr int cellHorizontal = 10;
        static constexpr int cellVertical = 11;
        static constexpr QMargins buttonTitlePaddings = edgeInsets(0, 20, 0, 20);
    };
    // As the bottom is 0, table() is the total less the title; header, items and separators are
    // not taken off.
    struct Height : GeneralSheetHeights<0> {
        static constexpr int separate = 2;
        static constexpr int header = 58;
        static constexpr int item = 34;
    };
};

struct ForexATMLayout {
    struct Height : GeneralSheetHeights<0> {
        static constexpr int cell = 112;
    };
};

struct OpenCardDataLayout {
    using Height = ShortSheetHeights;
};

struct OneCardCVCLayout {
    struct Height : ShortSheetHeights {
        static constexpr int cell = 268;
        // Hides the inherited table() by name only, so a call through ShortSheetHeights still gets
        // the plain value. When the short sheet cannot hold one cell, the general sheet's table
        // height is used: 800 points to share give 316, which is enough, but 700 give 261, less
        // than 268, and so 630 - 44 - 80 = 506.
        static double table()
        {
            return ShortSheetHeights::table() < cell ? CustomTableLayout::tableViewHeight()
                                                     : ShortSheetHeights::table();
        }
    };
};

struct EmailOTPLayout {
    using Height = ShortSheetHeights;
};

struct UploadMultiCredLimitLayout {
    struct Height {
        static constexpr int title = CustomTableLayout::titleHeight;
        static double table() { return 0; }
    };
};

struct EmbeddedWebpageLayout {
    using Height = GeneralSheetHeights<0>;
};

}  // namespace kivra
