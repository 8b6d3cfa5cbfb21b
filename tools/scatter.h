#pragma once
// The small linear algebra of the fits: the centroid and scatter matrix of a point cloud,
// the eigenvectors of a symmetric 3 × 3 matrix, and small symmetric systems.

#include <array>
#include <cstddef>
#include <optional>
#include <span>

namespace meridan::tools {

using Vector3 = std::array<double, 3>;

double dot3(const Vector3& a, const Vector3& b);
double norm3(const Vector3& a);

// Σ (p − c)(p − c)ᵀ about the centroid c, in metres²; an empty z is taken as zeros (a fit in
// plan). The centroid is found first, so national-grid coordinates lose no precision.
struct Scatter {
    Vector3 centroid{};
    std::array<Vector3, 3> matrix{};
};
Scatter scatterAbout(std::span<const double> x, std::span<const double> y, std::span<const double> z);

// How far points spread from a centre: the point farthest from it, and the point farthest
// from the line through the centre and that point (metres), for the tests of coincident
// points and points on a line. An empty z is taken as zeros.
struct Spread {
    std::size_t farthest = 0;
    double farthestDistance = 0;
    std::size_t offLine = 0;
    double offLineDistance = 0;
};
Spread spreadAbout(const Vector3& centre, std::span<const double> x, std::span<const double> y,
                   std::span<const double> z);

// Eigenvalues in ascending order with unit eigenvectors (Jacobi rotations; exact to rounding).
struct Eigen3 {
    Vector3 values{};
    std::array<Vector3, 3> vectors{};
};
Eigen3 symmetricEigen(std::array<Vector3, 3> matrix);

// `v` with the sign that makes its component of largest magnitude positive (the first of
// equal ones), so that a direction found twice is reported alike.
Vector3 withPositiveLead(Vector3 v);

// Solves A·x = b for a symmetric positive definite A by Cholesky; nothing when A is not.
template <std::size_t N>
std::optional<std::array<double, N>> solveSymmetric(std::array<std::array<double, N>, N> a, std::array<double, N> b);

// The diagonal of A⁻¹ (the variances of a least-squares fit before σ₀²); nothing when A is
// singular.
template <std::size_t N>
std::optional<std::array<double, N>> inverseDiagonal(const std::array<std::array<double, N>, N>& a);

} // namespace meridan::tools
