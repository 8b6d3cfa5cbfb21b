/*
 * Numeric helpers for point sets: centroid and scatter matrix, the farthest point and the point
 * farthest off its line, eigen decomposition of a symmetric 3x3 matrix, sign normalisation of
 * vectors, and a Cholesky solve. Coordinates come as parallel spans x, y, z of one length. An
 * empty z span treats every z as 0.
 */
#include "tools/scatter.h"

#include <cmath>
#include <utility>

namespace meridan::tools {

double dot3(const Vector3& a, const Vector3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

double norm3(const Vector3& a) { return std::sqrt(dot3(a, a)); }

Scatter scatterAbout(std::span<const double> x, std::span<const double> y, std::span<const double> z)
{
    Scatter s;
    const std::size_t n = x.size();
    // With no points the default Scatter is returned, and the division by n is never reached.
    if (n == 0)
        return s;
    double sx = 0, sy = 0, sz = 0;
    for (std::size_t i = 0; i < n; ++i) {
        sx += x[i];
        sy += y[i];
        sz += z.empty() ? 0 : z[i];
    }
    s.centroid = {sx / n, sy / n, sz / n};
    double xx = 0, xy = 0, xz = 0, yy = 0, yz = 0, zz = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double dx = x[i] - s.centroid[0], dy = y[i] - s.centroid[1], dz = z.empty() ? 0 : z[i] - s.centroid[2];
        xx += dx * dx;
        xy += dx * dy;
        xz += dx * dz;
        yy += dy * dy;
        yz += dy * dz;
        zz += dz * dz;
    }
    // The matrix is the sum of the offsets' outer products; it is not divided by n.
    s.matrix = {Vector3{xx, xy, xz}, Vector3{xy, yy, yz}, Vector3{xz, yz, zz}};
    return s;
}

Spread spreadAbout(const Vector3& centre, std::span<const double> x, std::span<const double> y,
                   std::span<const double> z)
{
    const auto offset = [&](std::size_t i) {
        return Vector3{x[i] - centre[0], y[i] - centre[1], z.empty() ? 0.0 : z[i] - centre[2]};
    };
    Spread spread;
    for (std::size_t i = 0; i < x.size(); ++i)
        if (const double d = norm3(offset(i)); d > spread.farthestDistance) {
            spread.farthestDistance = d;
            spread.farthest = i;
        }
    // When every point sits on the centre there is no axis, and offLine keeps its default.
    if (spread.farthestDistance == 0)
        return spread;
    Vector3 axis = offset(spread.farthest);
    for (double& c : axis)
        c /= spread.farthestDistance;
    for (std::size_t i = 0; i < x.size(); ++i) {
        const Vector3 p = offset(i);
        const double t = dot3(p, axis);
        if (const double d = norm3({p[0] - t * axis[0], p[1] - t * axis[1], p[2] - t * axis[2]}); d > spread.offLineDistance) {
            spread.offLineDistance = d;
            spread.offLine = i;
        }
    }
    return spread;
}

Eigen3 symmetricEigen(std::array<Vector3, 3> a)
{
    std::array<Vector3, 3> v{Vector3{1, 0, 0}, Vector3{0, 1, 0}, Vector3{0, 0, 1}};
    for (int sweep = 0; sweep < 50; ++sweep) {
        const double off = a[0][1] * a[0][1] + a[0][2] * a[0][2] + a[1][2] * a[1][2];
        const double diag = a[0][0] * a[0][0] + a[1][1] * a[1][1] + a[2][2] * a[2][2];
        // Stops when the squared off-diagonal sum is negligible against the diagonal, or exactly
        // zero, which also covers an all-zero matrix. At most 50 sweeps are made.
        if (off <= 1e-32 * diag || off == 0)
            break;
        for (int p = 0; p < 2; ++p)
            for (int q = p + 1; q < 3; ++q) {
                if (a[p][q] == 0)
                    continue;
                const double theta = (a[q][q] - a[p][p]) / (2 * a[p][q]);
                // t is the smaller root of t² + 2θt − 1 = 0: the tangent of the turn that zeroes
                // a[p][q], at most 45 degrees (θ = 0 gives t = 1).
                const double t = (theta >= 0 ? 1.0 : -1.0) / (std::abs(theta) + std::sqrt(theta * theta + 1));
                const double c = 1 / std::sqrt(t * t + 1), s = t * c;
                // Updating columns and then rows forms JᵀAJ. v collects the product of the turns,
                // so its columns end up as the eigenvectors.
                for (int k = 0; k < 3; ++k) { // columns p and q
                    const double akp = a[k][p], akq = a[k][q];
                    a[k][p] = c * akp - s * akq;
                    a[k][q] = s * akp + c * akq;
                }
                for (int k = 0; k < 3; ++k) { // rows p and q
                    const double apk = a[p][k], aqk = a[q][k];
                    a[p][k] = c * apk - s * aqk;
                    a[q][k] = s * apk + c * aqk;
                }
                for (int k = 0; k < 3; ++k) {
                    const double vkp = v[k][p], vkq = v[k][q];
                    v[k][p] = c * vkp - s * vkq;
                    v[k][q] = s * vkp + c * vkq;
                }
            }
    }
    Eigen3 e;
    // Sorts the diagonal ascending by swapping indices. For [[2,1,0],[1,2,0],[0,0,1]], one turn
    // gives diag(1,3,1). The values come out as 1, 1, 3, and the vector of 3 is (0.707, 0.707, 0).
    std::array<int, 3> order{0, 1, 2};
    for (int i = 0; i < 3; ++i)
        for (int j = i + 1; j < 3; ++j)
            if (a[order[j]][order[j]] < a[order[i]][order[i]])
                std::swap(order[i], order[j]);
    for (int i = 0; i < 3; ++i) {
        e.values[i] = a[order[i]][order[i]];
        e.vectors[i] = {v[0][order[i]], v[1][order[i]], v[2][order[i]]};
    }
    return e;
}

Vector3 withPositiveLead(Vector3 v)
{
    // The component of largest magnitude, the first on ties, is made positive: (0.2, -0.9, 0.3)
    // gives (-0.2, 0.9, -0.3).
    int lead = 0;
    for (int i = 1; i < 3; ++i)
        if (std::abs(v[i]) > std::abs(v[lead]))
            lead = i;
    if (v[lead] < 0)
        for (double& c : v)
            c = -c;
    for (double& c : v)
        if (c == 0)
            c = 0; // no "-0" in a report
    return v;
}

template <std::size_t N>
std::optional<std::array<double, N>> solveSymmetric(std::array<std::array<double, N>, N> a, std::array<double, N> b)
{
    // The Cholesky factor L is written over the diagonal and lower triangle of the copy of a; the
    // upper triangle is never read. The test !(d > 0) refuses zero, negative and NaN pivots, that
    // is, any matrix that is not positive definite.
    for (std::size_t j = 0; j < N; ++j) {
        double d = a[j][j];
        for (std::size_t k = 0; k < j; ++k)
            d -= a[j][k] * a[j][k];
        if (!(d > 0))
            return std::nullopt;
        a[j][j] = std::sqrt(d);
        for (std::size_t i = j + 1; i < N; ++i) {
            double s = a[i][j];
            for (std::size_t k = 0; k < j; ++k)
                s -= a[i][k] * a[j][k];
            a[i][j] = s / a[j][j];
        }
    }
    // Example: a = [[4,2],[2,3]] and b = (2,1) give L = [[2,0],[1,√2]], y = (1,0) and x = (0.5,0).
    for (std::size_t i = 0; i < N; ++i) { // L·y = b
        for (std::size_t k = 0; k < i; ++k)
            b[i] -= a[i][k] * b[k];
        b[i] /= a[i][i];
    }
    for (std::size_t i = N; i-- > 0;) { // Lᵀ·x = y
        for (std::size_t k = i + 1; k < N; ++k)
            b[i] -= a[k][i] * b[k];
        b[i] /= a[i][i];
    }
    return b;
}

template <std::size_t N>
std::optional<std::array<double, N>> inverseDiagonal(const std::array<std::array<double, N>, N>& a)
{
    // Each diagonal entry of the inverse is entry i of the solution for the i-th unit vector. The
    // matrix is factorised again for every column.
    std::array<double, N> diagonal{};
    for (std::size_t i = 0; i < N; ++i) {
        std::array<double, N> unit{};
        unit[i] = 1;
        const auto column = solveSymmetric<N>(a, unit);
        if (!column)
            return std::nullopt;
        diagonal[i] = (*column)[i];
    }
    return diagonal;
}

template std::optional<std::array<double, 2>> solveSymmetric<2>(std::array<std::array<double, 2>, 2>, std::array<double, 2>);
template std::optional<std::array<double, 3>> solveSymmetric<3>(std::array<std::array<double, 3>, 3>, std::array<double, 3>);
template std::optional<std::array<double, 4>> solveSymmetric<4>(std::array<std::array<double, 4>, 4>, std::array<double, 4>);
template std::optional<std::array<double, 3>> inverseDiagonal<3>(const std::array<std::array<double, 3>, 3>&);
template std::optional<std::array<double, 4>> inverseDiagonal<4>(const std::array<std::array<double, 4>, 4>&);

} // namespace meridan::tools
