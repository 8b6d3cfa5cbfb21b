#include "reduction/sparseinverse.h"

#include <algorithm>

namespace meridan {

SparseInverse::SparseInverse(const NormalsFactor& factor) : factor_(factor)
{
    const auto& L = factor.matrixL().nestedExpression();
    const Eigen::VectorXd D = factor.vectorD();
    const int n = static_cast<int>(L.cols());
    const int* start = L.outerIndexPtr();
    const int* row = L.innerIndexPtr();
    const double* l = L.valuePtr();

    position_.resize(static_cast<std::size_t>(n));
    for (int a = 0; a < n; ++a)
        position_[static_cast<std::size_t>(a)] = factor.permutationP().indices()(a);
    diagonal_.assign(static_cast<std::size_t>(n), 0.0);
    values_.assign(static_cast<std::size_t>(start[n]), 0.0);

    // Z = L⁻ᵀ D⁻¹ L⁻¹, from the last column back: for column i with the rows R below the
    // diagonal, Z(j, i) = -Σ_{k∈R} L(k, i) Z(k, j) and Z(i, i) = 1/d_i - Σ_{k∈R} L(k, i) Z(k, i).
    // Each Z(k, j) with k, j in R is known already and lies on column min(k, j), because the
    // rows of column i below its first are rows of that column too.
    std::vector<double> sum;
    for (int i = n - 1; i >= 0; --i) {
        const int first = start[i], end = start[i + 1];
        const int count = end - first;
        sum.assign(static_cast<std::size_t>(count), 0.0);
        for (int p = 0; p < count; ++p) {
            const int k = row[first + p];
            const double lk = l[first + p];
            sum[static_cast<std::size_t>(p)] -= lk * diagonal_[static_cast<std::size_t>(k)];
            // The pairs (k, j) with j after k in R: walk column k's stored rows beside R.
            int q = start[k];
            const int qEnd = start[k + 1];
            for (int r = p + 1; r < count; ++r) {
                const int j = row[first + r];
                while (q < qEnd && row[q] < j)
                    ++q;
                if (q == qEnd)
                    break;
                if (row[q] != j)
                    continue;
                const double zkj = values_[static_cast<std::size_t>(q)];
                sum[static_cast<std::size_t>(r)] -= lk * zkj;
                sum[static_cast<std::size_t>(p)] -= l[first + r] * zkj;
            }
        }
        double d = 1.0 / D(i);
        for (int p = 0; p < count; ++p) {
            values_[static_cast<std::size_t>(first + p)] = sum[static_cast<std::size_t>(p)];
            d -= l[first + p] * sum[static_cast<std::size_t>(p)];
        }
        diagonal_[static_cast<std::size_t>(i)] = d;
    }
}

double SparseInverse::operator()(int a, int b) const
{
    int i = position_[static_cast<std::size_t>(a)], j = position_[static_cast<std::size_t>(b)];
    if (i == j)
        return diagonal_[static_cast<std::size_t>(i)];
    if (i > j)
        std::swap(i, j);
    const auto& L = factor_.matrixL().nestedExpression();
    const int* row = L.innerIndexPtr();
    const int* first = row + L.outerIndexPtr()[i];
    const int* last = row + L.outerIndexPtr()[i + 1];
    const int* found = std::lower_bound(first, last, j);
    if (found == last || *found != j)
        return 0.0;
    return values_[static_cast<std::size_t>(found - row)];
}

std::optional<int> singularUnknown(const NormalsFactor& factor, const SparseNormals& normals)
{
    // A pivot this much smaller than its diagonal is the rounding of a dependent unknown.
    constexpr double kRelativePivot = 1e-10;
    const Eigen::VectorXd D = factor.vectorD();
    const auto& inverse = factor.permutationPinv().indices();
    for (int k = 0; k < D.size(); ++k) {
        const int unknown = inverse(k);
        const double diagonal = normals.coeff(unknown, unknown);
        if (!(D(k) > kRelativePivot * diagonal))
            return unknown;
    }
    return std::nullopt;
}

} // namespace meridan
