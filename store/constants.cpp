// placeholder until Constants lands
