-- A tiny game: a hero walks and collects coins; from version 2 on, two coins a step.
local demo = {}
local hero = { x = 0, coins = 0 }
local speed = 1

function demo.start(config)
    speed = config.hero_speed
    hero.x, hero.coins = 0, 0
    print("[game] version 2: two coins a step")
end

function demo.step(dt)
    local before = math.floor(hero.x)
    hero.x = hero.x + speed * dt
    if math.floor(hero.x) > before then
        hero.coins = hero.coins + 2
    end
end

function demo.state()
    return { x = math.floor(hero.x * 100) / 100, coins = hero.coins }
end

return demo
