/*
 * Diagonalises a copy of a symmetric 4 × 4 matrix by cyclic Jacobi rotations, accumulating each
 * rotation in v so that v's columns become the eigenvectors. Sweeps stop after 50, or once the
 * upper off-diagonal squares are negligible against the diagonal squares. The largest diagonal
 * entry then gives the eigenvalue, and its column of v, renormalised, gives the vector.
 */
#include "tools/symmetriceigen.h"

#include <cmath>

namespace meridan::tools {

Eigenpair4 largestEigenpair(const Matrix4& matrix)
{
    constexpr int n = 4;
    Matrix4 a = matrix;
    Matrix4 v{};
    for (int i = 0; i < n; ++i)
        v[i][i] = 1;

    for (int sweep = 0; sweep < 50; ++sweep) {
        double offDiagonal = 0;
        double scale = 0;
        for (int i = 0; i < n; ++i) {
            scale += a[i][i] * a[i][i];
            for (int j = i + 1; j < n; ++j)
                offDiagonal += a[i][j] * a[i][j];
        }
        // A relative test: stops when the upper off-diagonal squares sum to at most 1e-30 of the
        // diagonal squares; for example, a diagonal sum of 1e4 allows 1e-26.
        if (offDiagonal <= 1e-30 * scale || offDiagonal == 0)
            break;
        for (int p = 0; p < n - 1; ++p)
            for (int q = p + 1; q < n; ++q) {
                if (a[p][q] == 0)
                    continue;
                // The rotation in the (p, q) plane that zeroes a[p][q] (Golub and Van Loan 8.4).
                const double theta = (a[q][q] - a[p][p]) / (2 * a[p][q]);
                // t is the smaller-magnitude root of t² + 2θt − 1 = 0, which keeps the rotation
                // angle at most 45°.
                const double t = (theta >= 0 ? 1.0 : -1.0) / (std::fabs(theta) + std::sqrt(theta * theta + 1));
                const double c = 1 / std::sqrt(t * t + 1);
                const double s = t * c;
                // Columns p and q are rotated first and then rows, so a becomes JᵀAJ; v takes only
                // the column rotation.
                for (int k = 0; k < n; ++k) {
                    const double akp = a[k][p];
                    const double akq = a[k][q];
                    a[k][p] = c * akp - s * akq;
                    a[k][q] = s * akp + c * akq;
                }
                for (int k = 0; k < n; ++k) {
                    const double apk = a[p][k];
                    const double aqk = a[q][k];
                    a[p][k] = c * apk - s * aqk;
                    a[q][k] = s * apk + c * aqk;
                }
                for (int k = 0; k < n; ++k) {
                    const double vkp = v[k][p];
                    const double vkq = v[k][q];
                    v[k][p] = c * vkp - s * vkq;
                    v[k][q] = s * vkp + c * vkq;
                }
            }
    }

    // On equal diagonal values the lowest index is kept.
    int best = 0;
    for (int i = 1; i < n; ++i)
        if (a[i][i] > a[best][best])
            best = i;
    Eigenpair4 result;
    result.value = a[best][best];
    double length = 0;
    for (int k = 0; k < n; ++k) {
        result.vector[k] = v[k][best];
        length += v[k][best] * v[k][best];
    }
    // The rotations keep v orthogonal, so length is near 1; the division removes accumulated
    // drift.
    length = std::sqrt(length);
    for (double& component : result.vector)
        component /= length;
    return result;
}

} // namespace meridan::tools
