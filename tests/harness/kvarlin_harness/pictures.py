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
