#pragma once
// Where each of a set of needles occurs in a text, found in one pass over the text for all of them
// at once (NeedleAutomaton): looking up many labels in a page of many megabytes then costs one scan,
// not one scan per label.

#include "core/reports/NeedleAutomaton.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace qvx {

class TextOccurrences {
public:
    // `text` must outlive this object.
    TextOccurrences(QStringView text, std::shared_ptr<const NeedleAutomaton> needles);
    // Builds the automaton for this one text.
    TextOccurrences(QStringView text, const QStringList& needles);

    // Exactly what QStringView::indexOf(needle, from) gives (case sensitive, from >= 0): from the
    // places collected in the pass, or by a search of the text for a needle not given at the start
    // or one so frequent that not all its places were kept.
    qsizetype indexOf(QStringView needle, qsizetype from) const;

private:
    struct Places {
        QList<qsizetype> starts; // in increasing order
        bool complete = true;    // false when more places exist than were kept
    };

    void scan();

    QStringView m_text;
    std::shared_ptr<const NeedleAutomaton> m_needles;
    std::vector<Places> m_places;
};

} // namespace qvx
