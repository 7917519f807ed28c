CreateCha(103, 1400, 1300, 90, 60)
CreateCha(103, 1500, 1100, 180, 60)
CreatePatrolCha(201, 1000, 1400, 270, 60, 1000, 1600)
