#!/usr/bin/env python3
# Writes content/scenes/Level1..15.json from the level table below.
import json, math, random, sys, os
sys.path.insert(0, os.path.dirname(__file__))
from geom import *
from levels_data import LEVELS

W = 10.8
OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'content', 'scenes')

def sprite(name, pos, pic, size, order, colour=None, rot=None, flip=False):
    c = {"type": "SpriteRenderer", "sprite": pic, "sortingOrder": order, "size": list(size)}
    if colour: c["colour"] = colour
    if flip: c["flipX"] = True
    o = {"name": name, "position": [round(pos[0], 2), round(pos[1], 2), 0], "components": [c]}
    if rot: o["rotation"] = rot
    return o

def in_rect(p, r, m=0.0):
    return r[0] - m <= p[0] < r[0] + r[2] + m and r[1] - m <= p[1] < r[1] + r[3] + m

def walk_check(L, nodes, jump, s, cross, walked):
    real = [seg_band(a, b) for a, b in walked]
    allb = [b for b in bands(nodes) if b[2] > 0]
    msgs = []
    for b in allb:
        if not covered(b, real):
            msgs.append('phantom band off road: %s' % (b,))
    for r in real:
        if not covered(r, allb):
            msgs.append('walked road not drawn: %s' % (r,))
    for n in nodes:
        assert n[0] == int(n[0]) and n[1] == int(n[1])
    return msgs

def enemy_walk(nodes, jump, cross, start, branch):
    J, K = jump if jump and start == 0 else (-2, -2)
    if cross:
        S, W1, W2, E, M = cross
        Wsel = W1 if branch == 0 else W2
    else:
        S = Wsel = -4; E = M = -5
    idx = start; out = []
    while True:
        if idx >= len(nodes): break
        if idx == J + 1: idx = K
        if idx == S + 1: idx = Wsel
        elif idx == E + 1: idx = M
        out.append(nodes[idx]); idx += 1
    return out

def spots(nodes, H, forb):
    bs = bands(nodes)
    res = []
    for y in range(1, int(H)):
        for x in range(1, 10):
            fp = (x - 1, y - 1, 2, 2)
            if any(overlaps(b, fp) for b in bs): continue
            if y + 1 > H: continue
            if any(in_rect((x + 0.5, y + 0.5), f) for f in forb): continue
            res.append((x, y))
    return res

def ascii_map(L, nodes, forb):
    H = L['H']; bs = bands(nodes)
    rows = []
    sp = set(spots(nodes, H, forb))
    for y in range(int(H) - 1, -1, -1):
        row = ''
        for x2 in range(0, 22):
            x = x2 / 2 + 0.25
            ch = '.'
            if any(in_rect((x, y + 0.5), b) for b in bs): ch = '#'
            if any(in_rect((x, y + 0.5), f) for f in forb): ch = '~'
            for n in nodes:
                if abs(n[0] - x) < 0.3 and abs(n[1] - (y + 0.5)) < 0.6: ch = 'o'
            row += ch
        rows.append('%3d %s' % (y, row))
    return '\n'.join(rows)

def scenery(L, nodes, forb, rng, avoid):
    H = L['H']; bs = [b for b in bands(nodes) if b[2] > 0]
    buildable = spots(nodes, H, [])
    cover = lambda p: any(abs(p[0] - sx) < 1 and abs(p[1] - sy) < 1 for sx, sy in buildable)
    # A tree's canopy or a rock reaching into a footprint would stand under a defender built there.
    def reaches(p, sz):
        r = sz / 2 * ART_FILL
        return any(math.hypot(max(abs(p[0] - sx) - 1, 0), max(abs(p[1] - sy) - 1, 0)) < r
                   for sx, sy in buildable)
    objs = []
    theme = L.get('theme', {})
    tree_p = theme.get('trees', 0.35); rock_p = theme.get('rocks', 0.1)
    flower_p = theme.get('flowers', 0.06); bush_p = theme.get('bushes', 0.04)
    n = 0
    for yi in range(0, int(H)):
        for xi in range(0, 11):
            p = (xi + 0.5 + rng.uniform(-0.2, 0.2), yi + 0.5 + rng.uniform(-0.2, 0.2))
            if p[0] > W - 0.2: continue
            if any(in_rect(p, b, 0.35) for b in bs): continue
            if any(in_rect(p, f, 0.2) for f in forb): continue
            if any(math.hypot(p[0] - a[0], p[1] - a[1]) < a[2] for a in avoid): continue
            if p[1] > H - 1.6: continue
            r = rng.random()
            if not cover(p):
                if r < tree_p:
                    sz = rng.uniform(1.3, 1.9)
                    tree = sprite('Tree%d' % n, p, 'tree.png', (sz, sz), 4, theme.get('treecol'), flip=rng.random() < 0.5)
                    if not reaches(p, sz):
                        objs.append(tree); n += 1
                elif r < tree_p + rock_p:
                    sz = rng.uniform(0.6, 1.0)
                    if not reaches(p, sz):
                        objs.append(sprite('Rock%d' % n, p, 'rock.png', (sz, sz), 2)); n += 1
                elif r < tree_p + rock_p + 0.2:
                    sz = rng.uniform(0.7, 1.0)
                    objs.append(sprite('Bush%d' % n, p, 'bush.png', (sz, sz), 3)); n += 1
            else:
                if r < flower_p:
                    sz = rng.uniform(0.7, 1.0)
                    objs.append(sprite('Flowers%d' % n, p, 'flowers.png', (sz, sz), 1)); n += 1
                elif r < flower_p + bush_p:
                    sz = rng.uniform(0.6, 0.9)
                    objs.append(sprite('Bush%d' % n, p, 'bush.png', (sz, sz), 3)); n += 1
    return objs

# The share of a tree's or rock's picture that its drawing fills, from the centre out.
ART_FILL = 0.8

def inside(px, py, sz, w, h):
    """A size for art centred at (px, py) in a w x h forbidden box that keeps it within the box, where the
    colliders refuse defenders."""
    room = min(w / 2 - abs(px), h / 2 - abs(py))
    return min(sz, 2 * room / ART_FILL)

def forbidden_obj(i, f, rng, theme={}):
    x, y, w, h, kind = f
    cx, cy = x + w / 2, y + h / 2
    kids = []
    if kind == 'pond':
        kids.append(sprite('Pond', (0, 0), 'pond.png', (w, h), 1))
        # reeds at the rim
        kids.append(sprite('Reeds', (w / 2 - 0.3, h / 2 - 0.3), 'bush.png', (0.7, 0.7), 3))
    elif kind == 'rocks':
        k = 0
        for gx in range(int(w)):
            for gy in range(int(h)):
                px = -w / 2 + gx + 0.5 + rng.uniform(-0.15, 0.15)
                py = -h / 2 + gy + 0.5 + rng.uniform(-0.15, 0.15)
                sz = inside(px, py, rng.uniform(0.8, 1.15), w, h)
                kids.append(sprite('Rock%d' % k, (px, py), 'rock.png', (sz, sz), 2)); k += 1
    elif kind == 'grove':
        k = 0
        gy = 0
        while gy < h - 0.5:
            gx = 0
            while gx < w - 0.5:
                px = -w / 2 + gx + 0.75 + rng.uniform(-0.15, 0.15)
                py = -h / 2 + gy + 0.75 + rng.uniform(-0.15, 0.15)
                sz = inside(px, py, rng.uniform(1.5, 1.9), w, h)
                kids.append(sprite('Tree%d' % k, (px, py), 'tree.png', (sz, sz), 4, theme.get('treecol'), flip=rng.random() < 0.5)); k += 1
                gx += 1.5
            gy += 1.5
    elif kind == 'garden':
        k = 0
        for gx in range(int(w)):
            for gy in range(int(h)):
                px = -w / 2 + gx + 0.5 + rng.uniform(-0.1, 0.1)
                py = -h / 2 + gy + 0.5 + rng.uniform(-0.1, 0.1)
                pic = 'flowers.png' if (gx + gy) % 2 == 0 else 'bush.png'
                kids.append(sprite('Plant%d' % k, (px, py), pic, (1, 1), 1 if pic == 'flowers.png' else 3)); k += 1
    return {"name": "Forbidden%d" % (i + 1), "position": [cx, cy, -1],
            "components": [{"type": "BoxCollider2D", "size": [w, h], "isTrigger": True}],
            "children": kids}

def wave_lists(L):
    waves = L['waves']
    t = {"R": "EnemyRunner", "G": "EnemyGrunt", "T": "EnemyTank", "B": "EnemyBoss"}
    f = dict(enemiesPerWave=[], countOfEnemyPerWave=[], spawnTimes=[], isCanSpawnFirstPath=[],
             isCanSpawnSecondPath=[], enemiesSecondPerWave=[], countOfEnemySecondPerWave=[], spawnTimesSecond=[])
    for w in waves:
        a = w[0]; b = w[1] if len(w) > 1 else None
        if a:
            f['enemiesPerWave'].append(t[a[0]]); f['countOfEnemyPerWave'].append(a[1]); f['spawnTimes'].append(a[2])
            f['isCanSpawnFirstPath'].append(True)
        else:
            f['enemiesPerWave'].append(t[b[0]]); f['countOfEnemyPerWave'].append(0); f['spawnTimes'].append(1.0)
            f['isCanSpawnFirstPath'].append(False)
        if b:
            f['isCanSpawnSecondPath'].append(True)
            f['enemiesSecondPerWave'].append(t[b[0]]); f['countOfEnemySecondPerWave'].append(b[1])
            f['spawnTimesSecond'].append(b[2])
        else:
            f['isCanSpawnSecondPath'].append(False)
            if L.get('second'):
                f['enemiesSecondPerWave'].append(t[a[0]]); f['countOfEnemySecondPerWave'].append(0)
                f['spawnTimesSecond'].append(1.0)
    if not L.get('second'):
        for k in ('enemiesSecondPerWave', 'countOfEnemySecondPerWave', 'spawnTimesSecond'):
            f[k] = []
    return f

def build(L, num):
    nodes, jump, s, cross, walked = build_nodes(L)
    msgs = walk_check(L, nodes, jump, s, cross, walked)
    H = L['H']
    forb = [f[:4] for f in L['forbidden']]
    rng = random.Random(1000 + num)
    objs = []
    cam_y = 9.6 if L['camera'] == 'bottom' else H - 9.6
    objs.append({"name": "Main Camera", "tag": "MainCamera", "position": [5.4, round(cam_y, 2), -10],
                 "components": [{"type": "Camera", "orthographicSize": 9.6, "backgroundColour": L['theme'].get('sky', [86, 140, 70, 255])},
                                {"type": "CameraMovement", "forbiddenAreaSign": "ForbiddenSign",
                                 "yPosOfCamera": round(H - 9.6, 2), "minYPosOfCamera": 9.6}]})
    objs.append({"name": "Ground", "position": [5.4, H / 2, 0],
                 "components": [{"type": "SpriteRenderer", "sprite": "grass.png", "sortingOrder": -10,
                                 "size": [10.8, H], "tileSize": [4, 4], "colour": L['theme']['grass']}]})
    objs.append({"name": "Paths", "tag": "Paths",
                 "children": [{"name": "P%d" % i, "position": [n[0], n[1], 0]} for i, n in enumerate(nodes)]})
    road = {"type": "RoadView"}
    if 'rim' in L['theme']:
        road["rimColour"] = L['theme']['rim']
    objs.append({"name": "Road", "components": [road]})
    base = nodes[-1]
    objs.append(sprite('Base', (base[0], base[1]), 'base.png', (3, 3), 2))
    # spawner
    def rot_of(a, b):
        return round(math.degrees(math.atan2(b[1] - a[1], b[0] - a[0])), 1)
    children = [{"name": "Spawn0", "position": [nodes[0][0], nodes[0][1], 0], "rotation": rot_of(nodes[0], nodes[1])}]
    portals = [sprite('Portal0', nodes[0], 'spawn.png', (2, 2), -2)]
    if s is not None:
        for i in range(1, s):
            # Only the child whose index is the spawn place is used; the ones before it keep the count.
            children.append({"name": "Spawn%d" % i, "position": [nodes[s][0], nodes[s][1], 0]})
        children.append({"name": "Spawn%d" % s, "position": [nodes[s][0], nodes[s][1], 0]})
        portals.append(sprite('Portal1', nodes[s], 'spawn.png', (2, 2), -2))
    lists = wave_lists(L)
    sp = {"type": "AttackerSpawner", "addHealthEnemyAsPercent": L['percent']}
    sp.update(lists)
    if jump:
        sp["jumpStartPathIndex"] = jump[0]; sp["jumpEndPathIndex"] = jump[1]; sp["spawnPlaceIndex"] = s
    comps = [sp]
    if cross:
        S, W1, W2, E, M = cross
        comps.append({"type": "MakeCrossRoads", "crossRoadStartPoint": S, "crossRoadFirstSectionPoint": W1,
                      "crossRoadSecondSectionPoint": W2, "crossRoadFirstEndPoint": E,
                      "crossRoadFirstConnectMainWayIndex": M})
    objs.append({"name": "Spawner", "components": comps, "children": children})
    objs.append({"name": "Portals", "children": portals})
    for i, f in enumerate(L['forbidden']):
        objs.append(forbidden_obj(i, f, rng, L['theme']))
    avoid = [(base[0], base[1], 2.0)] + [(p['position'][0], p['position'][1], 1.5) for p in portals]
    objs.append({"name": "Scenery", "children": scenery(L, nodes, forb, rng, avoid)})
    coins = L['coins']
    if os.environ.get('COINS'):
        coins = int(os.environ['COINS'])
    if os.environ.get('COINS_%d' % num):
        coins = int(os.environ['COINS_%d' % num])
    hud_over = {"TopBar/Coins": {"Text": {"text": str(coins)}},
                "TopBar/Health": {"Text": {"text": str(L['health'])}}}
    if num == 15:
        hud_over[""] = {"Language": {"lastLevelWinText": "HUD/WinScreen/ClosingMessage"}}
        hud_over["WinScreen/ClosingMessage"] = {"active": True}
    objs.append({"template": "HUD", "name": "HUD", "overrides": hud_over})
    objs.append({"template": "PlacementCursor", "name": "PlacementCursor",
                 "overrides": {"": {"UIManager": {"forbiddenAreaSign": "ForbiddenSign", "collider1": "Forbidden1",
                                                  "collider2": "Forbidden2", "cameraWidhtForWorldSpace": 10.8,
                                                  "topBar": "HUD/TopBar"}}}})
    objs.append({"template": "ForbiddenSign", "name": "ForbiddenSign"})
    doc = {"description": L['description'], "objects": objs}
    return doc, nodes, jump, s, cross, msgs, forb

if __name__ == '__main__':
    only = os.environ.get('ONLY')
    for num, L in enumerate(LEVELS, start=1):
        doc, nodes, jump, s, cross, msgs, forb = build(L, num)
        if only and str(num) not in only.split(','):
            pass
        path = os.path.join(OUT, 'Level%d.json' % num)
        with open(path, 'w') as fh:
            json.dump(doc, fh, indent=1)
            fh.write('\n')
        if os.environ.get('MAP') and (not only or str(num) in only.split(',')):
            print('Level%d nodes=%d jump=%s s=%s cross=%s' % (num, len(nodes), jump, s, cross))
            for m in msgs: print('  !', m)
            print(ascii_map(L, nodes, forb))
        elif msgs:
            print('Level%d:' % num, msgs)
