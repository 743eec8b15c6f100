#include "core/optimization/Stability.h"

#include "core/optimization/KdTree.h"

#include <QByteArray>
#include <QHash>

#include <algorithm>
#include <cmath>
#include <limits>
#include <thread>

namespace qvx {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Passes compared per search at most: in many dimensions (scattered passes of ten inputs) an exact
// search compares most of the run for every pass; this keeps it near linear, and in a few
// dimensions the nearest passes are found well before it.
constexpr int kMaxExamined = 600;

// A numeric input's grid: its smallest gap between distinct values is one step.
struct Axis {
    double min = 0, max = 0, step = 0;
    int64_t size = 1;
    int64_t coord(double v) const { return step > 0 ? std::llround((v - min) / step) : 0; }
};

Axis axisOf(const std::vector<double>& numbers) {
    std::vector<double> v;
    v.reserve(numbers.size());
    for (double x : numbers)
        if (!std::isnan(x)) v.push_back(x);
    Axis a;
    if (v.empty()) return a;
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
    a.min = v.front();
    a.max = v.back();
    for (size_t i = 1; i < v.size(); ++i) {
        const double gap = v[i] - v[i - 1];
        if (a.step == 0 || gap < a.step) a.step = gap;
    }
    if (a.step > 0) a.size = std::llround((a.max - a.min) / a.step) + 1;
    return a;
}

// Passes that may be neighbours: equal text and boolean inputs, and the same numeric inputs present.
struct Slab {
    std::vector<int> passes;
    std::vector<int> dims; // numeric inputs present
    double cells = 1;      // grid points of its dims
};

std::vector<Slab> slabsOf(const std::vector<StabilityInput>& inputs, const std::vector<Axis>& axes,
                          int passCount) {
    std::vector<Slab> slabs;
    QHash<QByteArray, int> index;
    QByteArray key;
    for (int p = 0; p < passCount; ++p) {
        key.clear();
        for (const StabilityInput& in : inputs) {
            const int32_t code = in.numeric ? (std::isnan(in.numbers[p]) ? -1 : 0) : in.codes[p];
            key.append(reinterpret_cast<const char*>(&code), sizeof code);
        }
        auto it = index.constFind(key);
        if (it == index.cend()) {
            Slab s;
            for (int j = 0; j < int(inputs.size()); ++j)
                if (inputs[j].numeric && !std::isnan(inputs[j].numbers[p])) {
                    s.dims.push_back(j);
                    s.cells *= double(axes[j].size);
                }
            it = index.insert(key, int(slabs.size()));
            slabs.push_back(std::move(s));
        }
        slabs[*it].passes.push_back(p);
    }
    return slabs;
}

// A point's place in its slab's grid. Unsigned: on a grid too large to hold (scattered passes) the
// index may wrap, which only blurs a coverage that is far below the threshold anyway.
uint64_t cellOf(const Slab& s, const std::vector<StabilityInput>& inputs, const std::vector<Axis>& axes,
                int p) {
    uint64_t cell = 0;
    for (int j : s.dims)
        cell = cell * uint64_t(axes[j].size) + uint64_t(axes[j].coord(inputs[j].numbers[p]));
    return cell;
}

void setStats(RunStability& out, int p, int neighbours, double mean, double worst, double variance) {
    out.neighbours[p] = neighbours;
    out.mean[p] = mean;
    out.worst[p] = worst;
    out.score[p] = mean - std::sqrt(std::max(0.0, variance));
}

// Sums, squares, counts and minima over the box of `radius` steps around every grid point, one
// dimension at a time: the box is separable, so the cost is the grid's size times its dimensions.
void gridStats(const Slab& s, const std::vector<StabilityInput>& inputs, const std::vector<Axis>& axes,
               const std::vector<double>& shifted, double shift, int radius, RunStability& out) {
    const auto cells = size_t(s.cells);
    std::vector<double> count(cells, 0), sum(cells, 0), squares(cells, 0),
        least(cells, std::numeric_limits<double>::infinity());
    std::vector<uint64_t> cellOfPass(s.passes.size());
    for (size_t i = 0; i < s.passes.size(); ++i) {
        const int p = s.passes[i];
        cellOfPass[i] = cellOf(s, inputs, axes, p);
        const double v = shifted[p];
        if (std::isnan(v)) continue;
        const auto c = size_t(cellOfPass[i]);
        count[c] += 1;
        sum[c] += v;
        squares[c] += v * v;
        least[c] = std::min(least[c], v);
    }
    std::vector<double> line[4];
    int64_t stride = 1;
    for (int d = int(s.dims.size()) - 1; d >= 0; --d) {
        const int64_t n = axes[s.dims[d]].size;
        for (auto& l : line)
            l.resize(size_t(n));
        for (int64_t outer = 0; outer < int64_t(cells); outer += stride * n) {
            for (int64_t inner = 0; inner < stride; ++inner) {
                const int64_t base = outer + inner;
                for (int64_t i = 0; i < n; ++i) {
                    const auto c = size_t(base + i * stride);
                    line[0][i] = count[c];
                    line[1][i] = sum[c];
                    line[2][i] = squares[c];
                    line[3][i] = least[c];
                }
                for (int64_t i = 0; i < n; ++i) {
                    double c0 = 0, c1 = 0, c2 = 0, c3 = std::numeric_limits<double>::infinity();
                    for (int64_t t = std::max<int64_t>(0, i - radius); t <= std::min(n - 1, i + radius);
                         ++t) {
                        c0 += line[0][t];
                        c1 += line[1][t];
                        c2 += line[2][t];
                        c3 = std::min(c3, line[3][t]);
                    }
                    const auto c = size_t(base + i * stride);
                    count[c] = c0;
                    sum[c] = c1;
                    squares[c] = c2;
                    least[c] = c3;
                }
            }
        }
        stride *= n;
    }
    for (size_t i = 0; i < s.passes.size(); ++i) {
        const int p = s.passes[i];
        if (std::isnan(shifted[p])) continue;
        const auto c = size_t(cellOfPass[i]);
        const double m = sum[c] / count[c];
        setStats(out, p, int(count[c]) - 1, m + shift, least[c] + shift, squares[c] / count[c] - m * m);
    }
}

// The k nearest passes of every pass with a result, inputs scaled by their range in the run.
void nearestStats(const Slab& s, const std::vector<StabilityInput>& inputs, const std::vector<Axis>& axes,
                  const std::vector<double>& shifted, double shift, int k, RunStability& out) {
    std::vector<int> members;
    for (int p : s.passes)
        if (!std::isnan(shifted[p])) members.push_back(p);
    std::vector<int> dims;
    for (int j : s.dims)
        if (axes[j].max > axes[j].min) dims.push_back(j);
    const int n = int(members.size()), d = int(dims.size());
    std::vector<float> points(size_t(n) * size_t(d));
    for (int i = 0; i < n; ++i)
        for (int t = 0; t < d; ++t) {
            const Axis& a = axes[dims[t]];
            points[size_t(i) * d + t] =
                float((inputs[dims[t]].numbers[members[i]] - a.min) / (a.max - a.min));
        }
    const KdTree tree(points, n, d);
    const int want = std::min(n, k + 1); // the pass itself and k others
    // Every pass's search is independent: the passes are shared out among the cores.
    auto scorePasses = [&](int from, int to) {
        std::vector<int32_t> found;
        for (int i = from; i < to; ++i) {
            tree.nearest(points.data() + size_t(i) * d, want, found, kMaxExamined);
            // The pass itself is among its nearest unless more than k passes share its point.
            auto self = std::find(found.begin(), found.end(), i);
            if (self != found.end())
                found.erase(self);
            else
                found.pop_back();
            double sum = shifted[members[i]], squares = sum * sum, least = sum;
            for (int32_t f : found) {
                const double v = shifted[members[f]];
                sum += v;
                squares += v * v;
                least = std::min(least, v);
            }
            const double c = double(found.size() + 1), m = sum / c;
            setStats(out, members[i], int(found.size()), m + shift, least + shift, squares / c - m * m);
        }
    };
    const int threads = n < 4096 ? 1 : int(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
    std::vector<std::thread> workers;
    for (int t = 1; t < threads; ++t)
        workers.emplace_back(scorePasses, int(int64_t(n) * t / threads), int(int64_t(n) * (t + 1) / threads));
    scorePasses(0, n / threads);
    for (std::thread& w : workers)
        w.join();
}

} // namespace

RunStability computeRunStability(const std::vector<StabilityInput>& inputs,
                                 const std::vector<double>& results, const StabilityOptions& options) {
    const int passCount = int(results.size());
    RunStability out;
    out.neighbours.assign(size_t(passCount), -1);
    out.mean.assign(size_t(passCount), kNaN);
    out.worst.assign(size_t(passCount), kNaN);
    out.score.assign(size_t(passCount), kNaN);
    if (passCount == 0) return out;

    std::vector<Axis> axes(inputs.size());
    for (size_t j = 0; j < inputs.size(); ++j)
        if (inputs[j].numeric) axes[j] = axisOf(inputs[j].numbers);
    const std::vector<Slab> slabs = slabsOf(inputs, axes, passCount);

    // Coverage: distinct points held over the points of the grids.
    double cells = 0, held = 0;
    for (const Slab& s : slabs) {
        cells += s.cells;
        std::vector<uint64_t> points;
        points.reserve(s.passes.size());
        for (int p : s.passes)
            points.push_back(cellOf(s, inputs, axes, p));
        std::sort(points.begin(), points.end());
        held += double(std::unique(points.begin(), points.end()) - points.begin());
    }
    out.coverage = cells > 0 ? held / cells : 0;
    out.rule = out.coverage >= options.gridCoverage ? NeighbourRule::Grid : NeighbourRule::Nearest;

    // Results are taken relative to their mean, so sums of squares keep their precision.
    double shift = 0;
    int counted = 0;
    for (double v : results)
        if (!std::isnan(v)) {
            shift += v;
            ++counted;
        }
    shift = counted ? shift / counted : 0;
    std::vector<double> shifted(results.size());
    for (size_t i = 0; i < results.size(); ++i)
        shifted[i] = results[i] - shift;

    for (const Slab& s : slabs) {
        if (out.rule == NeighbourRule::Grid)
            gridStats(s, inputs, axes, shifted, shift, std::clamp(options.radius, 1, 2), out);
        else
            nearestStats(s, inputs, axes, shifted, shift, std::max(1, options.k), out);
    }
    return out;
}

} // namespace qvx
