#pragma once

// The histories that the benchmark restores, built from the sample replies of the stand-in bank.

#include "bench/harness.h"

#include <random>

namespace kivra::bench {

/// An assistant's envelope that holds one text.
Envelope textEnvelope(const QString &text);

/// A text in Chinese of 10 to 80 characters.
QString chineseText(std::mt19937 &random);

/// The sample reply, as the library decodes it; with the address of the bank that serves its pages, as the stand-in
/// bank sends it.
Envelope sample(const QString &name, const QString &bankAddress = {});

/// Every sample reply by name.
QStringList sampleNames();

/// `count` texts.
QList<Envelope> texts(int count, std::mt19937 &random);

/// 80 % texts, 10 % HTML rows and 10 % strips of three cards, in a shuffled order. `html` is the envelope of an HTML
/// row as a history holds it after its page was measured.
QList<Envelope> mixed(int count, std::mt19937 &random, const Envelope &html);

/// The card samples, each made a strip of three cards.
QList<Envelope> cardStrips();

/// Whether the envelope shows an HTML row or a card strip.
bool isHtml(const Envelope &envelope);
bool isCards(const Envelope &envelope);

}  // namespace kivra::bench
