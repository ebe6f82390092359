-- The demo's Lua framework entry: the host binds _z__fwk to its framework interface and
-- calls _z__init, _z__start, then _z__late_update once per frame.
local json = require "json"
local lz4 = require "lz4"
local config = require "config"
local game = require "game.demo"

local fwk = { frames = 0, time = 0, next_status = 0 }
_z__fwk = fwk

function fwk:_z__env(name)
    return _G
end

function fwk:_z__init(name, cfg)
    self.name, self.cfg = name, cfg
    print(string.format("[%s] init: root=%s mode=%d", name, cfg.root, cfg.mode))
end

function fwk:_z__start()
    game.start(config)
    print(string.format("[%s] start: %s", self.name, json.encode({ title = config.title, version = config.version })))
end

function fwk:_z__late_update(dt)
    self.frames = self.frames + 1
    self.time = self.time + dt
    game.step(dt)
    if self.time >= self.next_status then
        self.next_status = self.next_status + config.status_every
        local state = json.encode(game.state())
        local packed = lz4.compress(string.rep(state, 16))
        assert(lz4.decompress(packed) == string.rep(state, 16))
        print(string.format("[%s] frame %d, %.1f s: %s (lz4 %d -> %d bytes)", self.name, self.frames,
            self.time, state, #state * 16, #packed))
    end
end

function fwk:_z__event(mod, en, param)
    print(string.format("[%s] event %s/%s", self.name, mod, en))
end

function fwk:_z__res_event(mod, en, id)
    print(string.format("[%s] res event %s/%s %s", self.name, mod, en, id))
end

return fwk
