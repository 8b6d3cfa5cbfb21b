#pragma once
// The eigenvector of the largest eigenvalue of a small symmetric matrix, by cyclic Jacobi
// rotations: a handful of sweeps bring a 4 x 4 matrix to machine precision, and the
// vector found is of unit length.

#include <array>

namespace meridan::tools {

using Matrix4 = std::array<std::array<double, 4>, 4>;

struct Eigenpair4 {
    double value = 0;
    std::array<double, 4> vector{};
};

// `matrix` must be symmetric; only its values are used, the upper and lower halves alike.
Eigenpair4 largestEigenpair(const Matrix4& matrix);

} // namespace meridan::tools
