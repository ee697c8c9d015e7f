"""What a screenshot shows, asked of ImageMagick's convert: where a colour is, how many
pixels of it a part of the picture holds, how much of a part changed."""
import subprocess

from .waiting import CheckFailed


def _convert(*argv):
    done = subprocess.run(["convert", *map(str, argv)], capture_output=True, text=True,
                          timeout=60)
    if done.returncode != 0:
        raise CheckFailed(f"convert {' '.join(map(str, argv))} failed: {done.stderr.strip()}")
    return done.stdout.strip()


def _crop(box):
    if box is None:
        return []
    x, y, width, height = box
    return ["-crop", f"{width}x{height}+{x}+{y}", "+repage"]


def _mask(colour):
    """The colour white, everything else black."""
    return ["-fill", "black", "+opaque", colour, "-fill", "white", "-opaque", colour]


def count_colour(picture, colour, box=None):
    """How many pixels of the picture (or of the box x, y, width, height in it) are of that
    colour."""
    out = _convert(picture, *_crop(box), *_mask(colour), "-format", "%[fx:round(mean*w*h)]",
                   "info:")
    return int(float(out))


def area_of(picture, colour):
    """The bounding box (x, y, width, height) of the colour's solid parts in the picture, or
    None. An opening drops thin strokes of the colour (the letters of an inactive title),
    keeping what fills 3 × 3 squares."""
    out = _convert(picture, *_mask(colour), "-morphology", "Open", "Square:3",
                   "-format", "%[fx:round(mean*w*h)] %@", "info:")
    count, _, box = out.partition(" ")
    if int(float(count)) == 0:
        return None
    size, _, place = box.partition("+")
    width, height = (int(v) for v in size.split("x"))
    x, y = (int(v) for v in place.split("+"))
    return x, y, width, height


def changed_pixels(before, after, box):
    """How many pixels of the box x, y, width, height differ between the two pictures."""
    out = _convert("(", before, *_crop(box), ")", "(", after, *_crop(box), ")",
                   "-compose", "difference", "-composite", "-threshold", "0",
                   "-format", "%[fx:round(mean*w*h)]", "info:")
    return int(float(out))


def checksum(picture, box):
    """The raw pixels of the box in the picture, to tell whether it changed."""
    done = subprocess.run(["convert", str(picture), *_crop(box), "rgb:-"], capture_output=True,
                          timeout=60)
    if done.returncode != 0:
        raise CheckFailed(f"convert could not read {picture}: {done.stderr.strip()}")
    return done.stdout


def pixel(picture, x, y):
    """The colour of one pixel, as ImageMagick names it (to compare, or to match with)."""
    return _convert(picture, "-format", f"%[pixel:p{{{x},{y}}}]", "info:")


def outline(picture, background):
    """The bounding box (x, y, width, height) of all that is not the background, or None."""
    others = _convert(picture, "-fill", "white", "+opaque", background, "-fill", "black",
                      "-opaque", background, "-format", "%[fx:round(mean*w*h)]", "info:")
    if int(float(others)) == 0:
        return None
    out = _convert(picture, "-fill", "white", "+opaque", background, "-fill", "black",
                   "-opaque", background, "-bordercolor", "black", "-border", "1", "-trim",
                   "-format", "%w %h %[fx:page.x-1] %[fx:page.y-1]", "info:")
    width, height, x, y = (int(float(v)) for v in out.split())
    return x, y, width, height


def run_of(picture, colour, box):
    """Where, in the one-row box, the pixels of that colour lie: (first, width) along the
    row from the box's left, the bounding run of them; None for none."""
    x, y, width, _ = box
    out = _convert(picture, *_crop((x, y, width, 1)), "-fill", "white", "+opaque", colour,
                   "-fill", "black", "-opaque", colour, "-bordercolor", "white", "-border", "1",
                   "-trim", "-format", "%w %[fx:page.x-1] %[fx:round((1-mean)*w*h)]", "info:")
    run, first, count = (int(float(v)) for v in out.split())
    return (first, run) if count else None


def marks(picture, ground, box):
    """How many separate marks (8-connected) not of the ground colour the box holds."""
    out = _convert(picture, *_crop(box), "-fill", "white", "+opaque", ground, "-fill",
                   "black", "-opaque", ground, "-define", "connected-components:verbose=true",
                   "-connected-components", "8", "null:")
    # One line an object, its mean colour last: the marks are the white ones.
    white = ("gray(255)", "srgb(255,255,255)", "rgb(255,255,255)", "white")
    return sum(1 for line in out.splitlines()[1:] if line.split()[-1] in white)


def save_png(picture, path):
    """The picture written again as a PNG file at path."""
    _convert(picture, f"png:{path}")
