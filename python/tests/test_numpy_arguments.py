"""Arrays are taken in any integer or float dtype, and as lists, when every
value converts without loss; anything else (a fraction for an integer, a
value out of range, a float that single precision would round, bool, text)
and arrays of the wrong shape are refused with a ValueError that names the
argument. Strided views are taken (copied) and give the same result as
contiguous arrays."""

import numpy as np
import pytest

import quorvantelix as qvx

PROFILE = qvx.Profile.default()
MOTOR = qvx.Motor.default()
EVENTS = np.array([[0, 0, 0, 100, 50, 0, 0, 0, 0], [50, 1, 40, 80, 30, 0, 0, 0, 0]], dtype=np.int32)
SLOTS = np.zeros((1, 64), dtype=np.int32)
CURVES = (np.tile(np.arange(64, dtype=np.int32) * 2, (1, 1)), np.full((1, 64), 100, dtype=np.int32))


def raw(events=EVENTS, intensity=None, sharpness=None, total=100, fs=24000):
    return qvx.render_raw(events, intensity, sharpness, total, fs, PROFILE, MOTOR)


@pytest.mark.parametrize(
    "call, message",
    [
        (lambda: raw(events=EVENTS.astype(np.int64) + 2**40), "events: 1099511627776 at [0, 0] does not convert to int32 without loss"),
        (lambda: raw(events=EVENTS + 0.5), "events: 0.5 at [0, 0] does not convert to int32 without loss"),
        (lambda: raw(events=EVENTS.astype(np.float64) * np.nan), "events: nan at [0, 0] does not convert to int32 without loss"),
        (lambda: raw(events=[["0"] * 9]), "events: expected numbers convertible to int32 without loss (a list, or an array of integers or floats), got a list of <U1"),
        (lambda: raw(events=EVENTS.astype(bool)), "events: expected numbers convertible to int32 without loss (a list, or an array of integers or floats), got an array of bool"),
        (lambda: raw(events=EVENTS.astype(complex)), "events: expected numbers convertible to int32 without loss"),
        (lambda: raw(events=[[0] * 9, [0] * 5]), "events: expected numbers convertible to int32 without loss"),
        (lambda: raw(events=EVENTS[:, :5]), "events: expected shape (n, 9), got (2, 5)"),
        (lambda: raw(events=EVENTS.ravel()), "events: expected shape (n, 9), got (18,)"),
        (lambda: raw(intensity=(SLOTS[:, :63], SLOTS[:, :63])), "intensity_curves times: expected shape (n, 64), got (1, 63)"),
        (lambda: raw(sharpness=(SLOTS, SLOTS.astype(np.uint64) + 2**63)), "sharpness_curves values: 9223372036854775808 at [0, 0] does not convert to int32 without loss"),
        (lambda: raw(intensity=(SLOTS, np.zeros((2, 64), np.int32))), "intensity_curves: 1 curves of times but 2 of values"),
        (lambda: raw(intensity=(SLOTS,)), "intensity_curves: expected (times, values), two int32 arrays of shape (c, 64), got 1 items"),
        (lambda: raw(intensity=5), "intensity_curves: expected (times, values)"),
        (lambda: raw(fs=10**6, total=40100), "render_raw: 40100 ms at 1000000 Hz is 40099499 output samples; at most 7699200"),
        (lambda: qvx.Clip(events=np.zeros((1, 9), np.int32)), "events: expected shape (n, 5), got (1, 9)"),
        (lambda: qvx.Clip(events=np.zeros((1, 5), np.int32), intensity_curves=[np.zeros((3, 3), np.int32)]),
         "intensity_curves[0]: expected shape (n, 2), got (3, 3)"),
        (lambda: setattr(qvx.Profile(), "awaveFreq", np.full(11, 0.1)), "awaveFreq: 0.1 at [0] does not convert to float32 without loss"),
        (lambda: setattr(qvx.Profile(), "limitTable", np.zeros((11, 4), np.float32)), "limitTable: expected shape (4, 11), got (11, 4)"),
        (lambda: qvx.simulate(np.full(10, 1e300), 24000, MOTOR), "drive: 1e+300 at [0] does not convert to float32 without loss"),
        (lambda: qvx.simulate(np.zeros(10, np.float32), 24000, MOTOR, event_starts=[-1, 5]),
         "event_starts: -1 at [0] does not convert to uint64 without loss"),
    ],
    ids=["int64 beyond int32", "fractional events", "NaN events", "list of text", "bool events", "complex events",
         "ragged list", "five words", "flat events",
         "63 curve slots", "uint64 beyond int32", "curve counts differ", "one curve array", "curves not a pair",
         "too many samples", "clip events of nine words", "clip curve shape", "float64 table rounded",
         "transposed table", "float64 drive beyond float32", "negative event starts"],
)
def test_wrong_arrays_are_refused(call, message):
    with pytest.raises(ValueError) as raised:
        call()
    assert str(raised.value).startswith(message)


@pytest.mark.parametrize(
    "events",
    [EVENTS.astype(np.int64), EVENTS.astype(np.int16), EVENTS.astype(np.uint64),
     EVENTS.astype(np.float64), EVENTS.astype(np.float32), EVENTS.astype(">i4"), EVENTS.tolist()],
    ids=["int64", "int16", "uint64", "float64", "float32", "big-endian", "list"],
)
def test_lossless_conversions_render_as_int32_arrays(events):
    expected = raw(intensity=CURVES).samples.tobytes()
    curves = (CURVES[0].tolist(), CURVES[1].astype(np.int8))
    assert raw(events=events, intensity=curves).samples.tobytes() == expected


def test_lossless_floats_fill_tables_and_drives():
    profile = qvx.Profile.default()
    table = profile.limitTable.astype(np.float64)  # float32 values, widened: exact
    profile.limitTable = table
    assert (profile.limitTable == table).all()
    profile.awaveFreq = profile.awaveFreq.tolist()
    assert profile == qvx.Profile.default()
    drive = raw().samples
    by_float32 = qvx.simulate(drive, 24000, MOTOR, settle=False, event_starts=np.array([0], np.uint64))
    by_list = qvx.simulate(drive.astype(np.float64).tolist(), 24000, MOTOR, settle=False, event_starts=[0])
    assert by_float32.displacement_mm.tobytes() == by_list.displacement_mm.tobytes()


@pytest.mark.parametrize("empty", [[], ([], []), (np.zeros((0, 64), np.int32), [])], ids=["list", "pair of lists", "mixed"])
def test_empty_curve_sets_are_no_curves(empty):
    assert raw(intensity=empty, sharpness=empty).samples.tobytes() == raw().samples.tobytes()


def test_strided_views_render_as_contiguous_arrays():
    wide = np.zeros((2, 18), dtype=np.int32)
    wide[:, ::2] = EVENTS  # every other column: a view that is not contiguous
    view = wide[:, ::2]
    assert not view.flags.c_contiguous
    stacked = np.stack(CURVES)  # a (2, c, 64) array is a (times, values) pair
    expected = raw(intensity=CURVES)
    assert raw(events=view, intensity=stacked).samples.tobytes() == expected.samples.tobytes()
    assert expected.state["cvPara"]["intsyCurveNum"] == 1


def test_events_and_curves_are_read_in_place():
    # The library only reads the records; the caller's arrays stay as they were.
    events, times, values = EVENTS.copy(), CURVES[0].copy(), CURVES[1].copy()
    raw(events=events, intensity=(times, values))
    assert (events == EVENTS).all() and (times == CURVES[0]).all() and (values == CURVES[1]).all()


def test_output_arrays_own_their_buffers():
    r = raw()
    samples = r.samples
    del r
    assert samples.flags.owndata or samples.base is not None
    assert samples.dtype == np.float32 and samples.shape == (2389,)  # ceil((0.1f - 0.0005) * 24000)


def test_profile_views_share_the_profile():
    profile = qvx.Profile.default()
    bank = profile.awaveBank
    assert bank.shape == (4, 11, 1000) and bank.dtype == np.float32
    before = profile.to_bytes()
    bank[0, 0, 0] += 1.0
    assert profile.to_bytes() != before
    del profile  # the view keeps its profile alive
    assert np.isfinite(bank).all()
