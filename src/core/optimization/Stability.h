#pragma once
// How well a pass stands on a plateau: a result taken together with the results of its neighbours,
// the passes of the same run whose inputs are nearest to its own. A spike among poor neighbours
// scores low; a good pass among good neighbours scores high.
//
// Neighbours: when the run's passes cover most of the grid of their input values, the passes one
// step away (or up to `radius` steps) in one or more numeric inputs with every other input equal;
// otherwise (genetic optimization, scattered passes) the k nearest passes, each numeric input
// scaled by its range in the run. Text and boolean inputs must be equal in both rules.

#include <QString>

#include <cstdint>
#include <vector>

namespace qvx {

struct StabilityOptions {
    QString column = QStringLiteral("TotalProfit"); // the result taken
    int radius = 1;                                 // grid rule: steps in each input (1 or 2)
    int k = 8;                                      // nearest rule: neighbours per pass
    double gridCoverage = 0.8;                      // share of the grid the passes must cover
};

enum class NeighbourRule { Grid, Nearest };

// One input over the passes of a run. A numeric input holds numbers (NaN: the pass lacks it); any
// other input holds a code per pass (equal codes: equal values; -1: the pass lacks it).
struct StabilityInput {
    bool numeric = true;
    std::vector<double> numbers;
    std::vector<int32_t> codes;
};

struct RunStability {
    NeighbourRule rule = NeighbourRule::Nearest;
    double coverage = 0; // share of the grid's points held by passes
    // Per pass; a pass without a result gets -1 neighbours and NaN values.
    std::vector<int32_t> neighbours;
    std::vector<double> mean, worst, score;
};

// `results` has one value per pass (NaN: none); every input has one entry per pass.
RunStability computeRunStability(const std::vector<StabilityInput>& inputs,
                                 const std::vector<double>& results, const StabilityOptions& options);

} // namespace qvx
