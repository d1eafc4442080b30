/// The cards of the demo's sample replies, which feed the gallery, the demo and these tests alike.
#pragma once

#include "content/dorvel_content.h"

namespace kivra::test {

/// The content items of a sample reply's file.
QList<DorvelContent> contentsOf(const QString &file);

/// One card of a sample reply, with the sample's name.
struct SampleCard {
    QString sample;
    DorvelCard card;
};

/// Every card of every sample reply.
QList<SampleCard> sampleCards();

}  // namespace kivra::test
