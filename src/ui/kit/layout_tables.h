/// The geometry of the transcript, the cards and the menus, in points. What depends on the screen is a function.
#pragma once

#include "ui/kit/fonts.h"
#include "ui/kit/screen.h"

#include <QMargins>
#include <QSize>

#include <algorithm>

namespace kivra {

/// Margins in the order in which designs give them.
constexpr QMargins edgeInsets(int top, int left, int bottom, int right)
{
    return {left, top, right, bottom};
}

constexpr int horizontal(QMargins margins)
{
    return margins.left() + margins.right();
}

constexpr int vertical(QMargins margins)
{
    return margins.top() + margins.bottom();
}

struct MessageLayout {
    static constexpr int messageCollectionLeftInset = 16;
    static constexpr int messageCollectionLineSpacing = 10;
    static constexpr QMargins bubbleIncomingInsets = edgeInsets(15, 16, 15, 20);
    static constexpr QMargins bubbleOutgoingInsets = edgeInsets(15, 16, 15, 20);
    static constexpr int avatarWidth = 30;
    static constexpr QSize avatarSize{avatarWidth, avatarWidth};
    static constexpr int avatarInset = messageCollectionLeftInset;
    static constexpr int avatarAndMessageSpacing = 10;
    static constexpr QSize bottomLabelSize{120, 20};
    static constexpr int bottomLabelInset = 6;
    static constexpr QMargins shadowEdgeInsets = edgeInsets(0, 5, 5, 5);
    static constexpr int labelMinmumWidth = 22;
    static constexpr int labelMaxmumWidth = 298;
    static constexpr int lineHeightOfOne = 18;
    static constexpr int lineHeightOfOthers = 21;
    static int containerWidth() { return screen::width() - 2 * avatarInset - avatarWidth - avatarAndMessageSpacing; }
    /// The widest bubble: labelMaxmumWidth, or less on a screen too narrow for it.
    static int bubbleMaximumWidth() { return std::min(labelMaxmumWidth, containerWidth()); }
};

struct TemplateViewLayout {
    static constexpr QMargins collectionInset = edgeInsets(0, 0, 0, MessageLayout::messageCollectionLeftInset);
    static constexpr int collectionCellInset = 10;
    /// A row of cards: the card area and the inset after it, so that the strip runs on to the screen's side.
    static int stripWidth() { return MessageLayout::containerWidth() + MessageLayout::avatarInset; }
};

struct FaqReplyOptionLayout {
    static constexpr int showTextImageAndTextSpacing = 4;
    static constexpr QMargins replyTextInset = edgeInsets(8, 30, 8, 30);
};

struct PhotoMessageLayout {
    static constexpr QSize size{150, 150};
};

struct WebMessageLayout {
    static constexpr QMargins browserMargin = edgeInsets(8, 8, 14, 14);
    static int containerWidth() { return MessageLayout::bubbleMaximumWidth(); }
    /// The width that a page is measured and shown at.
    static int width()
    {
        return containerWidth() - horizontal(MessageLayout::bubbleIncomingInsets) - horizontal(browserMargin);
    }
};

struct AnnotationLayout {
    static constexpr QSize titleSize{24, 24};
    static constexpr QMargins titleEdgeInsets = edgeInsets(5, 20, 0, 10);
    static constexpr int magicOfHeight = 5;
    static int containerWidth() { return MessageLayout::containerWidth(); }
    static double width() { return containerWidth() * 0.75; }
    struct Font {
        static QFont content() { return fonts::kivraFont(fonts::KivraFont::regular, 14); }
    };
};

struct AnnotationTwoLayout {
    static constexpr QMargins titleEdgeInsets = edgeInsets(10, 12, 13, 12);
    static constexpr QMargins containerInsets =
        edgeInsets(0, 38 - MessageLayout::avatarInset, 0, 37 - MessageLayout::avatarInset);
    static QSize annoSize() { return {screen::width() - 2 * MessageLayout::avatarInset, 40}; }
};

struct CountdownMessageLayout {
    static constexpr QSize size{200, 170};
    struct Image {
        static constexpr auto date = "date";
        static constexpr auto overdue = "overdue";
    };
};

struct GeneralTopViewLayout {
    static constexpr QMargins viewPadding = edgeInsets(16, 16, 16, 16);
    static constexpr int labelAndTextPadding = 2;
    static constexpr int nextTextPadding = 16;
    /// Between the texts that stand beside a hand or a document: a share of the header's height.
    static constexpr double nextTextShareOfHeight = 0.01;
    /// The header of a document and of a VIP card: a share of the card's width, as a body's scale is.
    static constexpr double pdfScaleOfHeight = 0.4;
    static constexpr double vipScaleOfHeight = 0.66;
};

struct GeneralCellLayout {
    static constexpr QMargins middleTableViewPadding = edgeInsets(8, 0, 8, 0);
    static constexpr QMargins middleCellPadding = edgeInsets(8, 16, 8, 16);
    static constexpr int titleTagLabelHeight = 31;
    static constexpr int titleTagLabelWithPaddingHeight = titleTagLabelHeight + vertical(middleCellPadding);
    static constexpr int middleCellTopAndBottomPadding = 2;
    static constexpr int middleLeftLabelMaxWidth = 120;
    static constexpr int middleLeftLabelMinWidth = 75;
    static constexpr int onlyLeftAndRightPadding = 15;
    static constexpr int middleCenterLabelWidth = 50;
    static constexpr QMargins middleCenterLablePadding = edgeInsets(0, 2, 0, 2);
};

struct SimpleButtonCellLayout {
    static constexpr int height = 50;
    static constexpr int lineHeight = 2;
};

// A card body's scale is its height over its width.

struct StockInfoLayout {
    static constexpr double scaleOfHeight = 0.652;
};

struct TrendLayout {
    static constexpr double scaleOfHeight = 1.12;
};

struct ForeignExchangeLayout {
    static constexpr double scaleOfHeight = 0.848;
    static constexpr double fxConfirmHeightOfScale = 0.68;
    struct Height {
        static constexpr int topNormal = 62;
        static constexpr int topOfExRate = 43;
        static constexpr int middleOfCvRateForConfirm = 71;
        static constexpr int middleOfCvRate = 113;
        static constexpr int middleOfExRate = 87;
        static constexpr int middleOfCardOffer = 91;
    };
};

struct CreditCardDiscountLayout {
    struct Height {
        static constexpr double scale = 0.66;
    };
};

struct AccountInfoLayout {
    static constexpr double scaleOfHeight = 0.816;
};

struct ForeignCurrencyTransferLayout {
    static constexpr double scaleOfHeight = 1.016;
};

struct IconTextLayout {
    /// The labels of a card's rows that come with an icon.
    struct Display {
        static constexpr QStringView address = u"地址";
        static constexpr QStringView distance = u"距離";
        static constexpr QStringView coinType = u"幣別";
        static constexpr QStringView phone = u"電話";
    };
};

struct KivraMenuViewLayout {
    static constexpr int buttonHeight = 34;
    static constexpr int height = buttonHeight + 20;
    static constexpr int collectionInset = 20;
    static constexpr int collectionCellInset = 12;
    static constexpr int buttonInset = 20;
    static constexpr int autoButtonHeight = 38;
    static constexpr int autoButtonVerticalInset = 10;
    static constexpr int autoButtonHorizontalLeftInset = 13;
    static constexpr int autoButtonHorizontalRightInset = 11;
    static int width() { return screen::width(); }
    static int buttonWidth() { return width() - 2 * buttonInset; }
};

struct OvalCellLayout {
    static constexpr QMargins buttonTitlePaddings =
        edgeInsets(0, KivraMenuViewLayout::buttonInset, 0, KivraMenuViewLayout::buttonInset);
    static QFont buttonFont() { return fonts::bodyM(); }
};

}  // namespace kivra
