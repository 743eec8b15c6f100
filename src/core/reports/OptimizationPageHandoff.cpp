/*
 * Keeps one process-wide factory in a function-local static, which each install replaces, and asks
 * it for a fresh hand-off per import; with none installed an empty hand-off comes back.
 */
#include "core/reports/OptimizationPageHandoff.h"

namespace qvx {

namespace {

OptimizationPageHandoffFactory& installedFactory() {
    // Created on first call, so installing and making always share this one object.
    static OptimizationPageHandoffFactory factory;
    return factory;
}

} // namespace

void installOptimizationPageHandoff(OptimizationPageHandoffFactory factory) {
    installedFactory() = std::move(factory);
}

OptimizationPageHandoff makeOptimizationPageHandoff(const ProjectPaths& project, const ReportParser& parser) {
    const OptimizationPageHandoffFactory& factory = installedFactory();
    return factory ? factory(project, parser) : OptimizationPageHandoff();
}

} // namespace qvx
