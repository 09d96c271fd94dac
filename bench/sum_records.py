#!/usr/bin/python3
"""Adds profiles record by record with pandas and writes the sums in the profile format.

The pandas row of `make bench`: usage sum_records.py STEP OUTPUT INPUT...
"""
import sys

import numpy as np
import pandas as pd


def read_profile(path):
    frame = pd.read_csv(path, header=None, names=["v"], dtype={"v": np.float64},
                        skipinitialspace=True, engine="c")
    return frame["v"]


def round_half_away(values, decimals):
    scale = 10.0 ** decimals
    return np.sign(values) * np.floor(np.abs(values) * scale + 0.5) / scale


def main():
    step, output, inputs = int(sys.argv[1]), sys.argv[2], sys.argv[3:]
    total = read_profile(inputs[0])
    for path in inputs[1:]:
        total = total.add(read_profile(path), fill_value=0.0)
    if step == 60:
        text = round_half_away(total, 1).map("{:7.1f}".format)
    else:
        text = round_half_away(total, 0).astype(np.int64).map("{:6d}".format)
    text.to_csv(output, header=False, index=False, lineterminator="\r\n")


if __name__ == "__main__":
    main()
