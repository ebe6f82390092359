-- Demo configuration.
return {
    title = "Vorn demo",
    version = "2.0.0",
    status_every = 1.0,
    hero_speed = 4.0,
}
