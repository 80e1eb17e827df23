# Road geometry shared by the level generator: the node list with jump, crossroad and filler nodes,
# the road bands exactly as the placement code builds them, and build spots.
import math

def trunc(v):
    return int(v) if v >= 0 else -int(-v)

def bands(nodes):
    out = []
    for i in range(len(nodes) - 1):
        a, b = nodes[i], nodes[i + 1]
        xd = trunc(abs(a[0] - b[0])); yd = trunc(abs(a[1] - b[1]))
        if yd == 0:
            o = a if trunc(a[0] - b[0]) < 0 else b
            out.append((o[0] - 1, o[1] - 1, xd + 2, 2))
        else:
            o = a if trunc(a[1] - b[1]) < 0 else b
            out.append((o[0] - 1, o[1] - 1, 2, yd + 2))
    out.append((0, 0, 0, 0))
    return out

def seg_band(a, b):
    return bands([a, b])[0]

def overlaps(r, s):
    return r[0] + r[2] > s[0] and r[0] < s[0] + s[2] and r[1] + r[3] > s[1] and r[1] < s[1] + s[3]

def covered(band, real):
    # every half-unit cell of band inside some real band
    x0, y0, w, h = band
    steps_x = int(round(w * 2)); steps_y = int(round(h * 2))
    for i in range(steps_x):
        for j in range(steps_y):
            cx = x0 + (i + 0.5) / 2; cy = y0 + (j + 0.5) / 2
            if not any(r[0] <= cx < r[0] + r[2] and r[1] <= cy < r[1] + r[3] for r in real):
                return False
    return True

def build_nodes(L):
    """Returns nodes, jump (J,K) or None, spawn place s or None, cross (S,W1,W2,E,M) or None,
    and the list of walked segments (for checks)."""
    nodes = []
    walked = []
    def poly(pts):
        for a, b in zip(pts, pts[1:]):
            walked.append((a, b))
    jump = None; s = None; cross = None
    second = L.get('second')
    if second:
        first = L['first']
        poly(first); poly(second)
        nodes += first
        J = len(nodes) - 1
        M = first[-1]
        assert second[-1] == M
        real = [seg_band(a, b) for a, b in walked]
        if not covered(seg_band(M, second[0]), real):
            nodes += list(reversed(second[1:-1]))
        s = len(nodes)
        nodes += second  # ends at M (K-1)
        K = len(nodes)
        jump = (J, K)
        trunk = L['trunk']
        assert trunk[0] == M
        trunk = trunk[1:]
    else:
        trunk = L['trunk']
    # trunk: list of points, may hold a crossroad marker ('X', branchA, branchB)
    pre = []; post = []; A = B = None
    for item in trunk:
        if isinstance(item, tuple) and item and item[0] == 'X':
            A, B = item[1], item[2]
        elif A is None:
            pre.append(item)
        else:
            post.append(item)
    lastpt = nodes[-1] if nodes else None
    seq = ([lastpt] if lastpt else []) + pre
    poly(seq)
    nodes += pre
    if A is not None:
        F = A[0]; R = A[-1]
        assert B[0] == F and B[-1] == R and nodes[-1] == F
        poly(A); poly(B)
        S = len(nodes) - 1
        nodes += A[1:]
        E = len(nodes) - 1
        nodes += list(reversed(A[1:-1])) + [F]
        W2 = len(nodes)
        nodes += B[1:-1]
        Mi = len(nodes)
        nodes.append(R)
        if W2 == Mi:
            pass
        cross = (S, S + 1, W2, E, Mi)
        seq = [R] + post
        poly(seq)
        nodes += post
    return nodes, jump, s, cross, walked
