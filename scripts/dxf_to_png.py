#!/usr/bin/python3
"""Renders the model space of a DXF drawing into a small PNG on a white background, for the
help pages. usage: dxf_to_png.py DRAWING.dxf PICTURE.png [WIDTH_PX [XMIN YMIN XMAX YMAX]]
The optional window (drawing units) shows a part of the drawing; without it, all of it.

Needs Debian's python3-ezdxf and python3-matplotlib."""
import sys

import ezdxf
import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
from ezdxf.addons.drawing import Frontend, RenderContext  # noqa: E402
from ezdxf.addons.drawing.properties import LayoutProperties  # noqa: E402
from ezdxf.addons.drawing.matplotlib import MatplotlibBackend  # noqa: E402


def render(source: str, target: str, width_px: int, window) -> None:
    doc = ezdxf.readfile(source)
    modelspace = doc.modelspace()
    context = RenderContext(doc)
    properties = LayoutProperties.from_layout(modelspace)
    properties.set_colors(bg="#FFFFFF")
    dpi = 100
    height_px = width_px * 0.7
    if window:
        height_px = width_px * (window[3] - window[1]) / (window[2] - window[0])
    figure = plt.figure(figsize=(width_px / dpi, height_px / dpi), dpi=dpi)
    axes = figure.add_axes([0, 0, 1, 1])
    Frontend(context, MatplotlibBackend(axes)).draw_layout(modelspace, finalize=True, layout_properties=properties)
    if window:
        axes.set_xlim(window[0], window[2])
        axes.set_ylim(window[1], window[3])
    figure.savefig(target, dpi=dpi, facecolor="#FFFFFF")
    plt.close(figure)


if __name__ == "__main__":
    if len(sys.argv) not in (3, 4, 8):
        sys.exit(__doc__)
    width = int(sys.argv[3]) if len(sys.argv) >= 4 else 640
    window = [float(v) for v in sys.argv[4:8]] if len(sys.argv) == 8 else None
    render(sys.argv[1], sys.argv[2], width, window)
