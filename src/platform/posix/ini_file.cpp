// placeholder until the profile engine lands
