#pragma once
// The entries of the inverse of a sparse symmetric matrix on the pattern of its LDLᵀ factor
// (Takahashi's recurrence), without forming the dense inverse. Every pair of unknowns that
// share an observation is on that pattern, which is all a network adjustment needs: the
// cofactor blocks of the points and of the pairs of points, and the cofactors of the
// adjusted observations.
//
// Internal to the adjustment: this header brings in Eigen.

#include <Eigen/SparseCholesky>
#include <Eigen/SparseCore>
#include <iostream> // Eigen's METIS ordering writes its errors to std::cerr without including it
#include <Eigen/MetisSupport>

#include <optional>
#include <vector>

namespace meridan {

using SparseNormals = Eigen::SparseMatrix<double>;
using NormalsFactor = Eigen::SimplicialLDLT<SparseNormals, Eigen::Lower, Eigen::MetisOrdering<int>>;

class SparseInverse {
public:
    // `factor` holds a successful factorisation; it must outlive this object.
    explicit SparseInverse(const NormalsFactor& factor);

    // Entry (a, b) of the inverse in the unknowns' own order; 0 when the pair is off the
    // factor's pattern (which a caller asking for unknowns of one observation never meets).
    double operator()(int a, int b) const;

private:
    const NormalsFactor& factor_;
    std::vector<int> position_;    // unknown -> its place in the factor's order
    std::vector<double> diagonal_; // by place
    std::vector<double> values_;   // on the pattern of L, strictly below the diagonal
};

// The unknown whose pivot vanished in `factor` (relative to the diagonal of `normals`), the
// first in elimination order; nothing when every pivot is sound.
std::optional<int> singularUnknown(const NormalsFactor& factor, const SparseNormals& normals);

} // namespace meridan
